/*
 * Shows the core's SearchDialog state on two tabs and runs the search from it. User edits go into
 * dialog_, the core's functions adjust it where options depend on each other, and showState copies
 * the result back to the widgets. OK starts a run through RunUi, which brings the dialog up to
 * date before events are processed. The dialog stays open after a run, and dialog_.enabled decides
 * whether it accepts input and whether it may close.
 */
#include "ui/dialogs/uSearch.h"

#include "core/commands/search/search_run.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ql {
namespace {

namespace dt = search::dialog_text;

QString qs(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// The core's captions and history items are Windows-1251, so they pass through UTF-8 on their way
// to Qt.
QString fromWin(const std::string& cp1251) {
  return QString::fromStdString(text::toUtf8(cp1251));
}

// The run's Ui: before each article the dialog takes the core's enabled
// state and the main window its count, then events are processed.
class RunUi : public Ui {
public:
  // Both arguments are kept as references. The function must be a named object that outlives this
  // one; a lambda passed directly would become a temporary std::function and leave the reference
  // dangling.
  RunUi(Ui& inner, const std::function<void()>& beforeEvents)
      : inner_(inner), beforeEvents_(beforeEvents) {}

  MessageResult message(MessageKind kind, const std::string& text, MessageButtons buttons,
                        int helpTopic) override {
    return inner_.message(kind, text, buttons, helpTopic);
  }
  void processEvents() override {
    // The callback goes first, so input waiting in the queue meets a dialog whose enabled state is
    // already current.
    beforeEvents_();
    inner_.processEvents();
  }
  void progressOpen(const std::string& caption) override { inner_.progressOpen(caption); }
  void progressText(const std::string& status, const std::string& text) override {
    inner_.progressText(status, text);
  }
  bool progressTextWanted() override { return inner_.progressTextWanted(); }
  void progressOuter(int position, int maximum) override {
    inner_.progressOuter(position, maximum);
  }
  void progressInner(int position, int maximum) override {
    inner_.progressInner(position, maximum);
  }
  void progressClose() override { inner_.progressClose(); }
  bool cancelRequested() override { return inner_.cancelRequested(); }

private:
  Ui& inner_;
  const std::function<void()>& beforeEvents_;
};

QGroupBox* group(const char* caption, QLayout* content) {
  auto* box = new QGroupBox(qs(caption));
  box->setLayout(content);
  return box;
}

QListWidget* checkList(const QString& name) {
  auto* list = new QListWidget;
  list->setObjectName(name);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// Brings the list in line with the entries. Items are rebuilt when the counts differ; with equal
// counts just the check marks are set, which keeps the selection and scroll position. Signals are
// blocked because itemChanged would otherwise write back into dialog_ while it is being shown.
void fillCheckList(QListWidget* list, const std::vector<search::CheckItem>& entries) {
  const QSignalBlocker quiet(list);
  if (list->count() != static_cast<int>(entries.size())) {
    list->clear();
    for (const auto& entry : entries) {
      auto* item = new QListWidgetItem(fromWin(entry.caption), list);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
  }
  // The counts are equal by now, so the row is a valid index into entries.
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setCheckState(entries[static_cast<std::size_t>(i)].checked ? Qt::Checked
                                                                              : Qt::Unchecked);
}

} // namespace

TfmSearch::TfmSearch(MainState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), main_(state), ui_(ui) {
  setObjectName(QStringLiteral("fmSearch"));
  setWindowTitle(qs(dt::kCaption));
  // Fills dialog_ from the main state before the widgets exist; showState below then has something
  // to display.
  search::OpenSearchDialog(main_, dialog_);

  pcSearch = new QTabWidget;
  pcSearch->setObjectName(QStringLiteral("pcSearch"));
  pcSearch->addTab(buildCriteriaPage(), qs(dt::kPageCriteria));
  pcSearch->addTab(buildMorePage(), qs(dt::kPageMore));

  btOk = new QPushButton(qs(dt::kOk));
  btOk->setObjectName(QStringLiteral("btOk"));
  btOk->setDefault(true);
  btCancel = new QPushButton(qs(dt::kCancel));
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(qs(dt::kHelp));
  btHelp->setObjectName(QStringLiteral("btHelp"));
  // The help viewer comes later; the button keeps its topic.
  btHelp->setProperty("helpTopic", search::kSearchHelpTopic);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btOk);
  buttons->addWidget(btCancel);
  buttons->addWidget(btHelp);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pcSearch);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize); // fixed border

  connect(btOk, &QPushButton::clicked, this, &TfmSearch::btOkClick);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Touches widgets of both tabs, so both pages must have been built by this point.
  showState();
  edSearch->setFocus();
}

QWidget* TfmSearch::buildCriteriaPage() {
  edSearch = new QComboBox;
  edSearch->setObjectName(QStringLiteral("edSearch"));
  edSearch->setEditable(true);
  edSearch->setInsertPolicy(QComboBox::NoInsert); // the core keeps the list
  edSearch->setMinimumWidth(320);
  auto* label = new QLabel(qs(dt::kSearchLabel));
  label->setBuddy(edSearch);

  rbExact = new QRadioButton(qs(dt::kExact));
  rbExact->setObjectName(QStringLiteral("rbExact"));
  rbAllWords = new QRadioButton(qs(dt::kAllWords));
  rbAllWords->setObjectName(QStringLiteral("rbAllWords"));
  rbAnyWord = new QRadioButton(qs(dt::kAnyWord));
  rbAnyWord->setObjectName(QStringLiteral("rbAnyWord"));
  auto* modes = new QVBoxLayout;
  for (QRadioButton* button : {rbExact, rbAllWords, rbAnyWord})
    modes->addWidget(button);

  cbSearchInCaptions = new QCheckBox(qs(dt::kInCaptions));
  cbSearchInCaptions->setObjectName(QStringLiteral("cbSearchInCaptions"));
  cbWholeWords = new QCheckBox(qs(dt::kWholeWords));
  cbWholeWords->setObjectName(QStringLiteral("cbWholeWords"));
  cbSearchSameWords = new QCheckBox(qs(dt::kSameWords));
  cbSearchSameWords->setObjectName(QStringLiteral("cbSearchSameWords"));
  cbCaseSensitive = new QCheckBox(qs(dt::kCaseSensitive));
  cbCaseSensitive->setObjectName(QStringLiteral("cbCaseSensitive"));
  cbSearchInFounded = new QCheckBox(qs(dt::kInFound));
  cbSearchInFounded->setObjectName(QStringLiteral("cbSearchInFounded"));
  auto* options = new QVBoxLayout;
  for (QCheckBox* box :
       {cbSearchInCaptions, cbWholeWords, cbSearchSameWords, cbCaseSensitive, cbSearchInFounded})
    options->addWidget(box);

  auto* groups = new QHBoxLayout;
  groups->addWidget(group(dt::kModeGroup, modes), 1);
  groups->addWidget(group(dt::kOptionsGroup, options), 1);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsCriteria"));
  auto* column = new QVBoxLayout(page);
  column->addWidget(label);
  column->addWidget(edSearch);
  column->addLayout(groups);
  column->addStretch(1);

  connect(edSearch, &QComboBox::editTextChanged, this, &TfmSearch::edSearchChange);
  // The mode buttons use clicked, which fires for user actions but not for setChecked. That is why
  // showState can check a button without coming back to modeClick.
  connect(rbExact, &QRadioButton::clicked, this,
          [this] { modeClick(search::SearchMode::ExactPhrase); });
  connect(rbAllWords, &QRadioButton::clicked, this,
          [this] { modeClick(search::SearchMode::AllWords); });
  connect(rbAnyWord, &QRadioButton::clicked, this,
          [this] { modeClick(search::SearchMode::AnyWord); });
  // Unlike the plain options below, this box goes through the core's SameWordsClicked, so the
  // whole state is shown again afterwards.
  connect(cbSearchSameWords, &QCheckBox::clicked, this, [this](bool checked) {
    dialog_.searchSameWords = checked;
    search::SameWordsClicked(dialog_);
    showState();
  });
  // Ties a check box to one bool of dialog_ through a member pointer: toggling cbWholeWords, for
  // example, stores the new value in dialog_.wholeWords and does nothing more.
  auto option = [this](QCheckBox* box, bool search::SearchDialog::*field) {
    connect(box, &QCheckBox::toggled, this,
            [this, field](bool checked) { dialog_.*field = checked; });
  };
  option(cbSearchInCaptions, &search::SearchDialog::searchInCaptions);
  option(cbWholeWords, &search::SearchDialog::wholeWords);
  option(cbCaseSensitive, &search::SearchDialog::caseSensitive);
  option(cbSearchInFounded, &search::SearchDialog::searchInFounded);
  return page;
}

QWidget* TfmSearch::buildMorePage() {
  clbStates = checkList(QStringLiteral("clbStates"));
  // Room for four text lines plus 12 pixels: a font height of 16 gives 4 * 16 + 12 = 76.
  clbStates->setFixedHeight(4 * clbStates->fontMetrics().height() + 12);
  clbCats = checkList(QStringLiteral("clbCats"));
  auto* states = new QVBoxLayout;
  states->addWidget(clbStates);
  auto* cats = new QVBoxLayout;
  cats->addWidget(clbCats);
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tsMore"));
  auto* column = new QVBoxLayout(page);
  column->addWidget(group(dt::kStatesGroup, states));
  column->addWidget(group(dt::kCatsGroup, cats), 1);

  // The row serves directly as the index into dialog_.states. This holds as long as fillCheckList
  // adds items in the order of the entries and the list is not sorted.
  connect(clbStates, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    dialog_.states[static_cast<std::size_t>(clbStates->row(item))].checked =
        item->checkState() == Qt::Checked;
  });
  connect(clbCats, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    dialog_.cats[static_cast<std::size_t>(clbCats->row(item))].checked =
        item->checkState() == Qt::Checked;
  });
  return page;
}

// Passes typed text to the core in Windows-1251. If a character has no place in that code page,
// dialog_.text keeps the last text that did fit, so textFits_ must be checked before dialog_ is
// used for a run.
void TfmSearch::edSearchChange(const QString& text) {
  const auto bytes = text::fromUtf8(text.toStdString());
  textFits_ = bytes.has_value();
  if (!textFits_)
    return;
  dialog_.text = *bytes;
  search::SearchTextChanged(dialog_);
  showState();
}

void TfmSearch::modeClick(search::SearchMode mode) {
  search::ModeClicked(dialog_, mode);
  showState();
}

void TfmSearch::btOkClick() {
  // Searching now would use the older phrase still in dialog_.text. The conversion is repeated
  // because edSearchChange did not keep the error details needed for the message.
  if (!textFits_) {
    text::EncodeError error;
    text::fromUtf8(edSearch->currentText().toStdString(), &error);
    ui_.message(MessageKind::Warning, "Фраза не может быть найдена: " + text::describe(error) + ".",
                MessageButtons::Ok, search::kSearchHelpTopic);
    return;
  }
  // Declared as a std::function, not auto, because RunUi stores a reference to it. The comparison
  // avoids needless setEnabled calls, as this runs at each processEvents of the run.
  const std::function<void()> beforeEvents = [this] {
    if (isEnabled() != dialog_.enabled)
      setEnabled(dialog_.enabled);
    if (runEvents)
      runEvents();
  };
  RunUi runUi(ui_, beforeEvents);
  bool ran = false;
  // Captures locals by reference, so runCommand must call it before returning. If runCommand does
  // not call it at all, ran stays false and onRunFinished is skipped.
  const auto run = [&] { ran = search::RunSearch(main_, dialog_, runUi, measure_); };
  if (runCommand)
    runCommand(run);
  else
    run();
  // The core may change enabled after the last processEvents, so the widget is synchronised once
  // more here.
  setEnabled(dialog_.enabled);
  showState();
  if (ran && onRunFinished)
    onRunFinished();
}

// Copies dialog_ into the widgets without causing edits in return. It runs after each text change
// too, so it must not disturb the field being typed in.
void TfmSearch::showState() {
  {
    // clear() and setEditText() would otherwise emit editTextChanged, and edSearchChange would
    // store the emptied text and call showState again.
    const QSignalBlocker quiet(edSearch);
    QStringList items;
    for (const auto& item : dialog_.items)
      items << fromWin(item);
    QStringList shown;
    for (int i = 0; i < edSearch->count(); ++i)
      shown << edSearch->itemText(i);
    // Typing a letter usually leaves the history as it was, and then the box is not touched. A
    // rebuild would move the cursor to the end of the text.
    if (shown != items) {
      // clear() also empties the edit field, so the typed text is saved first and put back after
      // the items.
      const QString text = edSearch->currentText();
      edSearch->clear();
      edSearch->addItems(items);
      edSearch->setEditText(text);
    }
  }
  rbAllWords->setEnabled(dialog_.wordModesEnabled);
  rbAnyWord->setEnabled(dialog_.wordModesEnabled);
  switch (dialog_.checkedMode) {
  case search::SearchMode::ExactPhrase:
    rbExact->setChecked(true);
    break;
  case search::SearchMode::AllWords:
    rbAllWords->setChecked(true);
    break;
  case search::SearchMode::AnyWord:
    rbAnyWord->setChecked(true);
    break;
  }
  // Signals are blocked so that showing a value does not run the toggled handlers.
  const auto check = [](QCheckBox* box, bool checked, bool enabled) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
    box->setEnabled(enabled);
  };
  check(cbSearchInCaptions, dialog_.searchInCaptions, true);
  check(cbWholeWords, dialog_.wholeWords, true);
  check(cbSearchSameWords, dialog_.searchSameWords, true);
  check(cbCaseSensitive, dialog_.caseSensitive, dialog_.caseSensitiveEnabled);
  check(cbSearchInFounded, dialog_.searchInFounded, dialog_.searchInFoundedEnabled);
  // fillCheckList takes a vector, so the states are copied into a temporary one in the same order.
  fillCheckList(clbStates, {dialog_.states.begin(), dialog_.states.end()});
  fillCheckList(clbCats, dialog_.cats);
}

void TfmSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Qt sends a show event again whenever a hidden dialog reappears; the core and the main window
  // are told about the first one.
  if (shownOnce_)
    return;
  shownOnce_ = true;
  search::SearchDialogShown(main_);
  if (onShown)
    onShown();
}

// QDialog routes accept(), reject() and the window's close button through done(), so one check
// here covers them all. The core's closing step runs before the base class hides the dialog.
void TfmSearch::done(int result) {
  // Closing during a run would free the state the run works on.
  if (!dialog_.enabled)
    return;
  search::CloseSearchDialog(main_, dialog_);
  QDialog::done(result);
}

} // namespace ql
