/*
 * Builds the small information dialogs, for tips, tester names, version notes or hot keys, and
 * contacts, from texts supplied by the core, and keeps the tips' start setting in an ini file.
 * Each constructor lays out its whole window, using the shared helpers for buttons, pictures and
 * button rows. The dialogs never touch the setting themselves: a caller passes it between
 * AdvicesAtStart, the tips window's check box and SetAdvicesAtStart.
 */
#include "ui/dialogs/uInfoDialogs.h"

#include "core/files/ini_file.h"
#include "core/ports/installation.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared by the reader and the writer of the setting, which must agree on the file.
constexpr const char* kAdvicesIni = "advices.ini";

QString qs(const char* utf8) {
  return QString::fromUtf8(utf8);
}

QPushButton* button(const QString& caption, const char* name, QWidget* parent) {
  auto* widget = new QPushButton(caption, parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Only tags the button with its topic and connects nothing. The click is wired by the filter from
// InstallHelpButtons when the window shows, so without that filter the button does nothing.
QPushButton* helpButton(int topic, QWidget* parent) {
  QPushButton* help = button(QStringLiteral("&Справка"), "btHelp", parent);
  help->setProperty("helpTopic", topic);
  return help;
}

QLabel* picture(QStyle::StandardPixmap pixmap, QWidget* window) {
  auto* label = new QLabel;
  label->setPixmap(window->style()->standardIcon(pixmap).pixmap(32, 32));
  label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  label->setFixedWidth(44);
  return label;
}

// The leading stretch pushes the buttons to the right edge. The row has no parent yet; the layout
// it is added to takes it over.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  for (QPushButton* widget : buttons)
    row->addWidget(widget);
  return row;
}

} // namespace

TfmAdvices::TfmAdvices(QWidget* parent)
    : QDialog(parent), lbCaption(new QLabel), lbText(new QLabel),
      cbShowAtStart(new QCheckBox(QStringLiteral("Показывать советы при запуске"))),
      btPrior(button(QStringLiteral("<< Назад"), "btPrior", this)),
      btNext(button(QStringLiteral("Дальше >>"), "btNext", this)),
      btClose(button(QStringLiteral("&Закрыть"), "btClose", this)) {
  setObjectName(QStringLiteral("fmAdvices"));
  setWindowTitle(QStringLiteral("Полезные советы"));
  setFixedSize(364, 196);
  auto* header = new QWidget;
  header->setObjectName(QStringLiteral("pnHeader"));
  header->setAutoFillBackground(true);
  // The #pnHeader selector matches the object name set above, so the dark background stays on the
  // panel itself, while the QLabel rule turns the labels inside it white. Renaming the panel would
  // lose the background and leave white text.
  header->setStyleSheet(
      QStringLiteral("#pnHeader { background: #1c2f4f; } QLabel { color: white; }"));
  auto* top = new QHBoxLayout(header);
  top->setContentsMargins(6, 3, 6, 3);
  top->addWidget(picture(QStyle::SP_MessageBoxInformation, this));
  top->addWidget(new QLabel(QStringLiteral("<b>А знаете ли вы, что...</b>")), 1);

  auto* panel = new QFrame;
  panel->setFrameShape(QFrame::StyledPanel);
  panel->setBackgroundRole(QPalette::Base);
  panel->setAutoFillBackground(true);
  lbCaption->setObjectName(QStringLiteral("lbCaption"));
  lbCaption->setStyleSheet(QStringLiteral("font-weight: bold;"));
  lbText->setObjectName(QStringLiteral("lbText"));
  lbText->setWordWrap(true);
  lbText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  auto* texts = new QVBoxLayout(panel);
  texts->addWidget(lbCaption);
  texts->addWidget(lbText, 1);
  cbShowAtStart->setObjectName(QStringLiteral("cbShowAtStart"));

  // index_ is read at the click, not at connection, so each step starts from the tip now on
  // display.
  connect(btPrior, &QPushButton::clicked, this, [this] { showTip(ql::StepTip(index_, -1)); });
  connect(btNext, &QPushButton::clicked, this, [this] { showTip(ql::StepTip(index_, 1)); });
  connect(btClose, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 6);
  layout->addWidget(header);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(6, 0, 6, 0);
  body->addWidget(panel, 1);
  body->addWidget(cbShowAtStart);
  body->addLayout(buttonRow({btPrior, btNext, btClose}));
  layout->addLayout(body, 1);
  // bounded(n) yields 0 to n - 1, so with 10 tips the index runs from 0 to 9; the list must not be
  // empty. The draw happens once per dialog object, and showing the same object again keeps its
  // current tip.
  showTip(QRandomGenerator::global()->bounded(static_cast<int>(ql::Tips().size())));
  // With the focus and the default both on this button, Enter or Space leafs on to another tip
  // instead of closing the window.
  btNext->setFocus();
  btNext->setDefault(true);
}

// The index is not checked here: callers must keep it from 0 to Tips().size() - 1. It is stored
// first so that the step buttons and tipIndex() agree with the labels.
void TfmAdvices::showTip(int index) {
  index_ = index;
  const ql::Tip& tip = ql::Tips()[static_cast<std::size_t>(index)];
  lbCaption->setText(qs(tip.caption));
  lbText->setText(QString::fromStdString(tip.text));
}

bool TfmAdvices::showAtStart() const {
  return cbShowAtStart->isChecked();
}

// Changes the box only. The ini file is written when a caller hands showAtStart() to
// SetAdvicesAtStart.
void TfmAdvices::setShowAtStart(bool show) {
  cbShowAtStart->setChecked(show);
}

TfmBeta::TfmBeta(QWidget* parent)
    : QDialog(parent), sgBeta(new QTableWidget(this)), lbTotal(new QLabel) {
  setObjectName(QStringLiteral("fmBeta"));
  setWindowTitle(QStringLiteral("Имена beta-тестеров"));
  setFixedSize(456, 224);
  auto* text = new QLabel(QStringLiteral(
      "Хочу выразить благодарность всем тем, кто усердно трудился, не покладая рук, тестируя "
      "новую версию программы Quillora 6.0. До официального объявления о выходе релиза хотелось "
      "учесть если не все, то по крайней мере большую часть Ваших пожеланий. Вот имена "
      "первопроходцев:"));
  text->setWordWrap(true);
  const std::vector<ql::BetaTester> testers = ql::BetaTesters();
  sgBeta->setObjectName(QStringLiteral("sgBeta"));
  sgBeta->setColumnCount(2);
  sgBeta->setHorizontalHeaderLabels(
      {QStringLiteral("Имена героев"), QStringLiteral("Электронные адреса")});
  sgBeta->verticalHeader()->hide();
  sgBeta->verticalHeader()->setDefaultSectionSize(16);
  sgBeta->setColumnWidth(0, 209);
  sgBeta->setColumnWidth(1, 209);
  // The rows must exist before setItem can place anything in them. The table then owns the items,
  // so nothing here deletes them.
  sgBeta->setRowCount(static_cast<int>(testers.size()));
  for (std::size_t i = 0; i < testers.size(); ++i) {
    const int row = static_cast<int>(i);
    sgBeta->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(testers[i].name)));
    sgBeta->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(testers[i].mail)));
  }
  lbTotal->setObjectName(QStringLiteral("lbTotal"));
  lbTotal->setText(QStringLiteral("Всего: %1").arg(testers.size()));
  QPushButton* ok = button(QStringLiteral("&OK"), "btOK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lbTotal);
  bottom->addLayout(buttonRow({ok, helpButton(2, this)}), 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(sgBeta, 1);
  layout->addLayout(bottom);
}

TfmNewInVersion::TfmNewInVersion(bool hotKeys, QWidget* parent)
    : QDialog(parent), meNewInVersion(new QPlainTextEdit), meHotKeys(new QPlainTextEdit) {
  setObjectName(QStringLiteral("fmNewInVersion"));
  setWindowTitle(hotKeys ? QStringLiteral("Горячие клавиши")
                         : QStringLiteral("Что нового в версии?"));
  setFixedSize(518, 236);
  meNewInVersion->setObjectName(QStringLiteral("meNewInVersion"));
  meHotKeys->setObjectName(QStringLiteral("meHotKeys"));
  meNewInVersion->setPlainText(QString::fromStdString(ql::JoinLines(ql::NewInVersionLines())));
  meHotKeys->setPlainText(QString::fromStdString(ql::JoinLines(ql::HotKeyLines())));
  // Both memos are filled and put in the layout, but only the one picked by hotKeys is shown after
  // this loop. A hidden widget takes no room in a layout, so the visible one gets the full height
  // although both have stretch 1.
  for (QPlainTextEdit* memo : {meNewInVersion, meHotKeys}) {
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->hide();
  }
  (hotKeys ? meHotKeys : meNewInVersion)->show();
  auto* heading = new QVBoxLayout;
  heading->addWidget(new QLabel(QStringLiteral("<b>Quillora 6</b>")));
  heading->addWidget(new QLabel(QStringLiteral("Professional Edition")));
  auto* separator = new QFrame;
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  heading->addWidget(separator);
  heading->addWidget(meNewInVersion, 1);
  heading->addWidget(meHotKeys, 1);
  QPushButton* ok = button(QStringLiteral("&OK"), "btOk", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  heading->addLayout(buttonRow({ok, helpButton(17, this)}));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picture(QStyle::SP_FileDialogInfoView, this));
  layout->addLayout(heading, 1);
}

// The shell is kept by reference in the link handler below, so it must outlive the dialog.
TfmBecameAuthor::TfmBecameAuthor(ql::ContactTopic topic, ql::Shell& shell, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("fmBecameAuthor"));
  setWindowTitle(qs(ql::ContactCaption(topic)));
  // 392 by 178 holds the longest text only in the small fonts of Windows.
  setFixedSize(480, 230);
  auto* texts = new QVBoxLayout;
  const std::pair<ql::ContactTopic, const char*> labels[] = {
      {ql::ContactTopic::BecomeAuthor, "lbBecameAuthor"},
      {ql::ContactTopic::ErrorReport, "lbWriteAboutError"},
      {ql::ContactTopic::Reviews, "lbReviewsAndSupplies"}};
  // All the texts are created, each under its own object name, and only the one whose topic equals
  // the argument is visible. A new topic needs a row in this table, or its window would open
  // without a text.
  for (const auto& [labelTopic, name] : labels) {
    auto* label = new QLabel(qs(ql::ContactText(labelTopic)));
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    label->setVisible(labelTopic == topic);
    texts->addWidget(label, 1);
  }
  const QString address = QString::fromLatin1(ql::kProjectMailAddress);
  // arg() fills both %1 places with the same address, once in the link and once as the visible
  // text.
  auto* lbEmail = new QLabel(QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(address));
  lbEmail->setObjectName(QStringLiteral("lbEmail"));
  lbEmail->setToolTip(QStringLiteral("Написать письмо"));
  lbEmail->setCursor(Qt::PointingHandCursor);
  // A QLabel opens links itself only if told to, so the click arrives here as a signal and goes
  // through the shell. The link passed on is the whole href, with its "mailto:" prefix.
  connect(lbEmail, &QLabel::linkActivated, this,
          [&shell](const QString& link) { shell.openAddress(link.toStdString()); });
  auto* mail = new QHBoxLayout;
  mail->addWidget(new QLabel(QStringLiteral("E-mail:")));
  mail->addWidget(lbEmail, 1);
  texts->addLayout(mail);
  QPushButton* ok = button(QStringLiteral("&OK"), "btOk", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  texts->addLayout(buttonRow({ok, helpButton(11, this)}));
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(picture(QStyle::SP_MessageBoxInformation, this));
  layout->addLayout(texts, 1);
}

namespace ql {

// Off is the answer in every doubtful case: no ini loaded gives false, a missing entry reads as
// the default 0, and a stored value other than 1, such as 2, also counts as off.
bool AdvicesAtStart(const std::filesystem::path& baseDir) {
  const auto ini = IniFile::load(baseDir / kAdvicesIni);
  return ini && ini->intValue("Advices", "ShowAtStart", 0) == 1;
}

void SetAdvicesAtStart(const std::filesystem::path& baseDir, bool show) {
  // Starts from the loaded file so that the flag is set on top of what is already there; a fresh
  // IniFile serves only when nothing could be loaded. Writing 1 or 0 matches the test for exactly
  // 1 in AdvicesAtStart.
  IniFile ini = IniFile::load(baseDir / kAdvicesIni).value_or(IniFile());
  ini.setInt("Advices", "ShowAtStart", show ? 1 : 0);
  ini.save(baseDir / kAdvicesIni);
}

} // namespace ql
