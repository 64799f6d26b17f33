#pragma once

#include <QIcon>

// Command pictures that the style has none of, drawn at 16 by 16.
// A printer.
QIcon PrinterIcon();
// A pin: upright while off; pushed in on a sunken square while on.
QIcon PinIcon();
