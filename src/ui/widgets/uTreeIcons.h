#pragma once

#include "core/commands/viewer/navigation.h"

#include <QColor>
#include <QIcon>

class QStyle;

// ilTree: six icons, each as a plain and a highlighted image (0/1 closed
// folder, 2/3 open folder, 4/5 article, 6/7 new, 8/9 favourite, 10/11 read).
inline constexpr int kTreeIconCount = 12;
const QIcon& TreeIcon(int index);

// LightenColor of the palette's highlight by 10 percent: the text colour of
// selected and hot-tracked rows.
QColor TreeHighlightText();

// The picture of a location in the address list, the page history and the
// status bar.
QIcon LocationIconOf(ql::LocationIcon icon, const QStyle* style);
