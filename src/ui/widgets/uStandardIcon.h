#pragma once

#include <QIcon>
#include <QStyle>

// The style's standard icon, asked of the style on its first use. The style
// decodes every size of a picture when asked (and looks it up in the icon
// theme first), so icons of menus and hidden bars cost nothing at start-up;
// once asked, every call is answered by the style's own icon, so the
// pictures are the same at every size.
QIcon StandardIcon(QStyle* style, QStyle::StandardPixmap pixmap);
