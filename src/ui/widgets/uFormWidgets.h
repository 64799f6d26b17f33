#pragma once

#include "core/forms/form_controls.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// The catalogue dialogs keep their state in the core's forms; these copy a
// form control onto its widget and the user's input back.
namespace ql::form {

void Show(const Control& control, QWidget* widget);
void Show(const Control& control, QLabel* label);
void Show(const RadioButton& button, QRadioButton* widget);
void Show(const Button& button, QPushButton* widget);
void Show(const EditBox& box, QLineEdit* widget);
void Show(const ListBox& box, QComboBox* widget);
void Show(const ListBox& box, QListWidget* widget);

void Read(RadioButton& button, const QRadioButton* widget);
void Read(EditBox& box, const QLineEdit* widget);
void Read(ListBox& box, const QComboBox* widget);
void Read(ListBox& box, const QListWidget* widget);

// The "&Справка" button of a dialog; its help topic is kept in the
// helpTopic property until the help viewer exists.
QPushButton* HelpButton(const Button& button, QWidget* parent);

} // namespace ql::form
