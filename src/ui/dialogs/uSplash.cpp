/*
 * Builds a frameless window with a picture, version and system information, which serves as splash
 * screen and about box. The constructor creates the widgets for both uses and hides those meant
 * for the about box; showAsAbout reveals them and connects the links. Closing is refused until
 * closeAllowed_ is set. As a plain splash it has no visible button, so the caller must call
 * allowClose() before closing it.
 */
#include "ui/dialogs/uSplash.h"

#include "core/forms/system_info_lines.h"
#include "core/ports/installation.h"
#include "ui/dialogs/jpeg_image.h"
#include "ui/dialogs/uInfoDialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The escaped text is both the target and the visible label, since arg() replaces both %1 marks.
// The click handlers in showAsAbout ignore the target and supply the full address themselves.
QLabel* link(const QString& text, const QString& hint) {
  auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(text.toHtmlEscaped()));
  label->setToolTip(hint);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

// Wraps a widget in a panel that takes ownership through its layout. Nesting a sunken panel in a
// raised one gives the double border used for the window.
QFrame* bevel(QWidget* inner, QFrame::Shadow shadow) {
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(shadow);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(inner);
  return frame;
}

} // namespace

// The labels and the button start without a parent; those placed in a layout are adopted when that
// layout is installed on a widget. The class stands outside any namespace, which Q_INIT_RESOURCE
// in the body requires.
TfmSplash::TfmSplash(const ql::SystemInfo& system, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      lbPicture(new QLabel), lbEmail(link(QString::fromLatin1(ql::kProjectMailAddress),
                                          QStringLiteral("Написать письмо"))),
      lbURL(link(QString::fromLatin1(ql::kSiteUrl), QStringLiteral("Перейти на сайт проекта"))),
      lbBeta1(new QLabel(QStringLiteral("Имена"))),
      lbBeta(new QLabel(QStringLiteral("<a href=\"#\">beta-тестеров</a>"))), lbWin(new QLabel),
      lbMem(new QLabel), btOK(new QPushButton(QStringLiteral("&OK"))), pnPhoto(new QLabel) {
  // The picture lives in a static library's resources.
  Q_INIT_RESOURCE(splash);
  setObjectName(QStringLiteral("fmSplash"));
  setFixedSize(375, 212);

  QFile picture(QStringLiteral(":/dialogs/splash.jpg"));
  // If the resource cannot be opened the label stays empty and pictureShown() returns false, but
  // the column keeps its width of 96.
  if (picture.open(QIODevice::ReadOnly))
    lbPicture->setPixmap(QPixmap::fromImage(DecodeJpeg(picture.readAll())));
  lbPicture->setObjectName(QStringLiteral("lbPicture"));
  lbPicture->setFixedWidth(96);

  auto* title = new QLabel(QStringLiteral("<b>Quillora - </b>Система управления архивом статей"));
  // The heading is wider than the room beside the picture in most fonts.
  title->setWordWrap(true);
  auto* edition = new QLabel(QStringLiteral("Профессиональная версия"));
  auto* version = new QLabel(QStringLiteral("Версия 6.0  "));
  version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  version->setAutoFillBackground(true);
  version->setStyleSheet(QStringLiteral("background: #1c2f4f; color: white; padding: 2px;"));

  const ql::SystemInfoLines lines =
      ql::MakeSystemInfoLines(system, QLocale().groupSeparator().toStdString());
  lbWin->setObjectName(QStringLiteral("lbWin"));
  lbWin->setText(QString::fromStdString(lines.windows));
  lbWin->setWordWrap(true);
  lbMem->setObjectName(QStringLiteral("lbMem"));
  lbMem->setText(QString::fromStdString(lines.memory));
  lbEmail->setObjectName(QStringLiteral("lbEmail"));
  lbURL->setObjectName(QStringLiteral("lbURL"));
  // With external opening off, a click emits linkActivated instead. Nothing listens until
  // showAsAbout connects it, so the links do nothing on the splash.
  lbEmail->setOpenExternalLinks(false);
  lbURL->setOpenExternalLinks(false);

  auto* contacts = new QGridLayout;
  contacts->addWidget(new QLabel(QStringLiteral("E-mail:")), 0, 0);
  contacts->addWidget(lbEmail, 0, 1);
  contacts->addWidget(new QLabel(QStringLiteral("URL:")), 1, 0);
  contacts->addWidget(lbURL, 1, 1);
  auto* beta = new QHBoxLayout;
  beta->addWidget(lbBeta1);
  beta->addWidget(lbBeta);
  beta->addStretch();
  // An explicit hide() survives showing the parent window, so these stay hidden until showAsAbout.
  lbBeta1->hide();
  lbBeta->hide();

  auto* separator = new QFrame;
  separator->setFrameShape(QFrame::HLine);
  separator->setFrameShadow(QFrame::Sunken);
  auto* credits = new QLabel(QStringLiteral("© 2004–2025 Команда Quillora"));

  auto* text = new QWidget;
  auto* column = new QVBoxLayout(text);
  column->setContentsMargins(6, 4, 6, 4);
  column->setSpacing(2);
  column->addWidget(title);
  column->addWidget(edition);
  column->addWidget(version);
  column->addLayout(contacts);
  column->addLayout(beta);
  column->addWidget(credits);
  column->addWidget(separator);
  column->addWidget(lbWin);
  column->addWidget(lbMem);
  column->addStretch();
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btOK->hide();
  column->addWidget(btOK, 0, Qt::AlignRight);
  connect(btOK, &QPushButton::clicked, this, [this] {
    // Sets the flag before accept(), so a close event or reject() that follows is let through as
    // well.
    allowClose();
    accept();
  });

  pnPhoto->setObjectName(QStringLiteral("pnPhoto"));
  // In no layout: the window owns it, in its top left corner.
  pnPhoto->setParent(this);
  // Covers x 4 to 47 and y 4 to 60, on top of the area filled by the layout. The panels become
  // children of the window later and so stack above it, which is why showAsAbout has to raise it.
  pnPhoto->move(4, 4);
  pnPhoto->setFixedSize(44, 57);
  pnPhoto->setFrameShape(QFrame::Box);
  pnPhoto->hide();

  auto* inner = new QWidget;
  auto* row = new QHBoxLayout(inner);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(lbPicture);
  row->addWidget(text, 1);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(2, 2, 2, 2);
  outer->addWidget(bevel(bevel(inner, QFrame::Sunken), QFrame::Raised));

  // Centres the window in the area free of taskbars. For a free area of 1920 by 1040 at the
  // origin, the centre (959, 519) minus (187, 105) gives the position (772, 414).
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

bool TfmSplash::pictureShown() const {
  // A missing or undecoded picture leaves a null pixmap, whose width is 0.
  return lbPicture->pixmap().width() > 0;
}

// Call it once per window: a second call would connect the links again, and one click would then
// act twice. The shell is captured by reference and must outlive the window.
void TfmSplash::showAsAbout(bool photo, ql::Shell& shell) {
  btOK->show();
  lbBeta1->show();
  lbBeta->show();
  pnPhoto->setVisible(photo);
  if (photo)
    pnPhoto->raise();
  connect(lbBeta, &QLabel::linkActivated, this, [this] {
    TfmBeta beta(this);
    beta.exec();
  });
  connect(lbEmail, &QLabel::linkActivated, this,
          [&shell] { shell.openAddress(std::string("mailto:") + ql::kProjectMailAddress); });
  connect(lbURL, &QLabel::linkActivated, this, [&shell] { shell.openAddress(ql::kSiteUrl); });
}

void TfmSplash::closeEvent(QCloseEvent* event) {
  if (closeAllowed_)
    event->accept();
  else
    event->ignore();
}

// Escape reaches a dialog through reject() and not through a close event, so closeEvent alone
// would not keep the window open.
void TfmSplash::reject() {
  if (closeAllowed_)
    QDialog::reject();
}
