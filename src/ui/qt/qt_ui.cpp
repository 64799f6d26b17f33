#include "ui/qt/qt_ui.h"

#include "ui/widgets/uProgress.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <ctime>

namespace ql {
namespace {

// Read before each item of a run: the coarse clock costs a few
// nanoseconds, the precise one ten times more, and a frame needs no more
// than the few milliseconds between the coarse clock's ticks.
qint64 CoarseMilliseconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

QString captionOf(MessageKind kind) {
  switch (kind) {
  case MessageKind::Information:
    return QStringLiteral("Информация");
  case MessageKind::Warning:
    return QStringLiteral("Предупреждение");
  case MessageKind::Error:
    return QStringLiteral("Ошибка");
  case MessageKind::Confirmation:
    return QStringLiteral("Подтверждение");
  }
  return {};
}

QStyle::StandardPixmap iconOf(MessageKind kind) {
  switch (kind) {
  case MessageKind::Information:
    return QStyle::SP_MessageBoxInformation;
  case MessageKind::Warning:
    return QStyle::SP_MessageBoxWarning;
  case MessageKind::Error:
    return QStyle::SP_MessageBoxCritical;
  case MessageKind::Confirmation:
    return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

} // namespace

QString MessageDisplayText(const std::string& text) {
  QString shown = QString::fromUtf8(text);
  shown.remove(QLatin1Char('\r'));
  return shown;
}

QtUi::QtUi(QWidget* parent) : parent_(parent) {}

QtUi::~QtUi() = default;

MessageResult QtUi::message(MessageKind kind, const std::string& text, MessageButtons buttons,
                            int helpTopic) {
  // A run's progress window stays in sight behind the box, as it is now.
  showProgress();
  QDialog box(parent_);
  box.setObjectName(QStringLiteral("msgBox"));
  box.setWindowTitle(captionOf(kind));
  box.setProperty("messageKind", static_cast<int>(kind));

  auto* icon = new QLabel;
  const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(box.style()->standardIcon(iconOf(kind)).pixmap(size, size));
  icon->setAlignment(Qt::AlignTop);
  auto* label = new QLabel(MessageDisplayText(text));
  label->setObjectName(QStringLiteral("lbMessage"));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* row = new QHBoxLayout;
  row->addWidget(icon);
  row->addWidget(label, 1);

  auto* buttonBox = new QDialogButtonBox;
  QPushButton* ok = buttonBox->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btOk"));
  ok->setDefault(true);
  if (buttons == MessageButtons::OkCancel) {
    QPushButton* cancel =
        buttonBox->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btCancel"));
  }
  if (helpTopic != 0) {
    // The help viewer comes later; the button keeps its topic.
    QPushButton* help =
        buttonBox->addButton(QStringLiteral("&Справка"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btHelp"));
    help->setProperty("helpTopic", helpTopic);
  }
  QObject::connect(buttonBox, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttonBox, &QDialogButtonBox::rejected, &box, &QDialog::reject);

  auto* layout = new QVBoxLayout(&box);
  layout->addLayout(row);
  layout->addWidget(buttonBox);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  const bool accepted = box.exec() == QDialog::Accepted;
  // A box with OK alone answers OK however it is closed.
  if (buttons == MessageButtons::Ok || accepted)
    return MessageResult::Ok;
  return MessageResult::Cancel;
}

void QtUi::processEvents() {
  // Processing the window's events takes a microsecond or more even when
  // none wait, and a progress bar repaints at once when it moves: before
  // each of 100,000 titles that took seconds. Once a frame looks the same.
  if (!frameDue())
    return;
  showProgress();
  QApplication::processEvents();
  pumped_ = CoarseMilliseconds();
}

bool QtUi::frameDue() const {
  return CoarseMilliseconds() - pumped_ >= kFrameMs;
}

void QtUi::showProgress() {
  if (!progress_)
    return;
  if (pending_.textsChanged)
    progress_->setTexts(QString::fromUtf8(pending_.status), QString::fromUtf8(pending_.text));
  if (pending_.barsChanged) {
    progress_->setOuter(pending_.outer, pending_.outerMaximum);
    progress_->setInner(pending_.inner, pending_.innerMaximum);
  }
  pending_.textsChanged = false;
  pending_.barsChanged = false;
}

void QtUi::progressOpen(const std::string& caption) {
  pending_ = Progress{};
  progress_ = std::make_unique<TfmProgress>();
  progress_->setCaption(QString::fromUtf8(caption));
  progress_->show();
  QApplication::processEvents();
  pumped_ = CoarseMilliseconds();
}

void QtUi::progressText(const std::string& status, const std::string& text) {
  pending_.status = status;
  pending_.text = text;
  pending_.textsChanged = true;
}

bool QtUi::progressTextWanted() {
  return progress_ && frameDue();
}

void QtUi::progressOuter(int position, int maximum) {
  pending_.outer = position;
  pending_.outerMaximum = maximum;
  pending_.barsChanged = true;
}

void QtUi::progressInner(int position, int maximum) {
  pending_.inner = position;
  pending_.innerMaximum = maximum;
  pending_.barsChanged = true;
}

void QtUi::progressClose() {
  progress_.reset();
}

bool QtUi::cancelRequested() {
  return progress_ && progress_->cancelRequested();
}

} // namespace ql
