/*
 * Implements the note panel's interface on a splitter, a toolbar and a text editor. The panel is
 * the splitter's second pane, and height, text and modified state are read from the widgets at
 * each call, so no copy can go stale.
 */
#include "ui/widgets/uNotePanel.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>

int NotePanelView::panelHeight() const {
  return splitter_->sizes().value(1);
}

void NotePanelView::setPanelHeight(int height) {
  const QList<int> sizes = splitter_->sizes();
  if (sizes.value(1) == height)
    return;
  const int total = sizes.value(0) + sizes.value(1);
  // The sum stays the same: 400 and 100 with a new height of 150 become 350 and 150. The upper
  // pane is asked for at least 1.
  splitter_->setSizes({std::max(1, total - height), height});
  // Painted at once, so that a closing run of heights is seen moving.
  if (QWidget* panel = splitter_->widget(1); panel != nullptr && panel->isVisible())
    panel->repaint();
}

void NotePanelView::showToolbar(bool shown) {
  toolbar_->setVisible(shown);
}

std::string NotePanelView::text() const {
  return editor_->toPlainText().toStdString();
}

void NotePanelView::setText(const std::string& text) {
  // Keeps the editor from reporting this as typing; setPlainText also clears the document's
  // modified flag.
  const QSignalBlocker quiet(editor_);
  editor_->setPlainText(QString::fromStdString(text));
}

bool NotePanelView::modified() const {
  return editor_->document()->isModified();
}

void NotePanelView::setModified(bool modified) {
  editor_->document()->setModified(modified);
}

void NotePanelView::focusEditor() {
  if (editor_->isVisible() && editor_->isEnabled())
    editor_->setFocus(Qt::OtherFocusReason);
}
