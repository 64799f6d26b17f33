#pragma once

#include "core/ports/edit_dialogs.h"
#include "core/ports/input_box.h"
#include "core/ports/text_measure.h"

class QWidget;

namespace ql {

class FileDialogs;

// The catalogue dialogs TfmAddCat, TfmAddArticle and TfmMove, shown modally.
class QtEditDialogs : public EditDialogs {
public:
  QtEditDialogs(QWidget* parent, FileDialogs& files) : parent_(parent), files_(files) {}
  bool showAddCat(AddCatForm& form) override;
  bool showAddArticle(AddArticleForm& form) override;
  bool showMove(MoveForm& form) override;

private:
  QWidget* parent_;
  FileDialogs& files_;
};

// The input box: a QInputDialog named "InputBox".
class QtInputBox : public InputBox {
public:
  explicit QtInputBox(QWidget* parent) : parent_(parent) {}
  std::optional<std::string> inputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& initialText) override;

private:
  QWidget* parent_;
};

// Widths in the font the dialogs use; lbText of the progress window is 341
// pixels wide.
class QtTextMeasure : public TextMeasure {
public:
  int textWidth(const std::string& utf8) const override;
  int progressTextWidth() const override { return 341; }
};

} // namespace ql
