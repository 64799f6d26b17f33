/*
 * Searches the page of a web view from a small bar with an edit box, two direction buttons and a
 * result label. Enter and the buttons lead to find(), which starts the search and fills the label
 * when the engine answers. Esc in the box and the close button lead to closeBar(), which also
 * takes the highlighting off the page.
 */
#include "ui/mainwindow/find_bar.h"

#include "ui/widgets/uStandardIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The icon comes from the parent's style, so parent must not be null.
QToolButton* findButton(const QString& name, const QString& hint, QStyle::StandardPixmap icon,
                        QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setIcon(StandardIcon(parent->style(), icon));
  return button;
}

} // namespace

FindBar::FindBar(QWebEngineView* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName(QStringLiteral("pnFind"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  // Created without a parent; adding it to the row below makes the bar its owner.
  edFind = new QLineEdit;
  edFind->setObjectName(QStringLiteral("edFind"));
  edFind->setPlaceholderText(QStringLiteral("Искать на странице"));
  lbFindResult = new QLabel;
  lbFindResult->setObjectName(QStringLiteral("lbFindResult"));
  auto* previous = findButton(QStringLiteral("btFindPrevious"), QStringLiteral("Искать назад"),
                              QStyle::SP_ArrowUp, this);
  auto* next = findButton(QStringLiteral("btFindNext"), QStringLiteral("Искать дальше"),
                          QStyle::SP_ArrowDown, this);
  auto* close = findButton(QStringLiteral("btFindClose"), QStringLiteral("Закрыть"),
                           QStyle::SP_TitleBarCloseButton, this);
  row->addWidget(new QLabel(QStringLiteral("Найти:")));
  row->addWidget(edFind, 1);
  row->addWidget(previous);
  row->addWidget(next);
  row->addWidget(lbFindResult);
  row->addWidget(close);
  // Starts hidden until open() is called.
  hide();
  connect(edFind, &QLineEdit::returnPressed, this, [this] { find(false); });
  connect(next, &QToolButton::clicked, this, [this] { find(false); });
  connect(previous, &QToolButton::clicked, this, [this] { find(true); });
  connect(close, &QToolButton::clicked, this, &FindBar::closeBar);
  // The count belongs to the page it was found on.
  connect(view_, &QWebEngineView::loadStarted, lbFindResult, &QLabel::clear);
  edFind->installEventFilter(this);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the box handle the event as usual, so typing is unaffected.
  if (watched != edFind ||
      (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
    return false;
  // Esc in the box is the bar's, not the window's "stop loading".
  key->accept();
  // An accepted ShortcutOverride is followed by the same key as a KeyPress, so the bar closes on
  // that second event.
  if (event->type() == QEvent::KeyPress)
    closeBar();
  return true;
}

void FindBar::closeBar() {
  // Searching for an empty text ends the search and removes the highlighted matches.
  view_->findText(QString());
  lbFindResult->clear();
  hide();
}

void FindBar::open() {
  show();
  edFind->setFocus(Qt::ShortcutFocusReason);
  // With the old text selected, typing replaces it and Enter repeats the search.
  edFind->selectAll();
}

void FindBar::find(bool backward) {
  // The engine answers later, when the box may already hold other text, so the callback keeps its
  // own copy of what was searched for.
  const QString wanted = edFind->text();
  // No flag asks for case sensitivity, so the search ignores case in both directions.
  const auto flags = backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags();
  view_->findText(wanted, flags, [this, wanted](const QWebEngineFindTextResult& result) {
    // An empty box clears the label rather than reporting that nothing was found. Otherwise the
    // third of seven matches reads "3 из 7".
    if (wanted.isEmpty())
      lbFindResult->clear();
    else if (result.numberOfMatches() == 0)
      lbFindResult->setText(QStringLiteral("Не найдено"));
    else
      lbFindResult->setText(
          QStringLiteral("%1 из %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
  });
}
