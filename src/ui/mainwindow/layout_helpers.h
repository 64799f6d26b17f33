#pragma once

#include <QString>
#include <QStyle>
#include <initializer_list>

class QLabel;
class QToolButton;
class QWidget;

// Small pieces of the main window's layout.

// A flat 20-pixel button of a header strip.
QToolButton* headerButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                          QWidget* parent);
// A header strip of a page of nbMain: button, caption, button.
QWidget* headerStrip(const QString& name, QToolButton* left, QLabel* caption, QToolButton* right);
// The band caption above the column headers.
QLabel* bandCaption(const QString& text);
// The widgets one below the other without margins; those without a fixed
// height share the room.
QWidget* stack(std::initializer_list<QWidget*> widgets);
