/*
 * Connects the window's help, contact and desktop commands to what they open: pages in the viewer,
 * messages through the shell, or modal dialogs. The dialogs built here live on the stack of their
 * handler, so they last just as long as the click that opened them. The tips dialog has a second
 * way in: the first show of the window triggers the same action, so both paths share one handler.
 */
#include "ui/dialogs/uHelp.h"
#include "ui/dialogs/uInfoDialogs.h"
#include "ui/dialogs/uIntegration.h"
#include "ui/dialogs/uSplash.h"
#include "ui/mainwindow/uQL6Main.h"
#include "ui/mainwindow/viewer_pane.h"

#include <QAction>
#include <QGuiApplication>
#include <QTimer>

void TfmQL6Main::connectDesktopHandlers() {
  // Whether the desktop can take launchers is asked once, as the window is made.
  action(Command::AppInIE)->setEnabled(ql::IntegrationEnabled(desktopEntries_));
  connect(action(Command::AppInIE), &QAction::triggered, this,
          [this] { ql::RunIntegrationDialog(state_, desktopEntries_, ui_, this); });
  connect(action(Command::GetNews), &QAction::triggered, this,
          [this] { viewer_->openAddress(ql::NewsLocation()); });
  connect(action(Command::ProjectHome), &QAction::triggered, this,
          [this] { viewer_->openAddress(ql::ProjectHomeLocation()); });
  connect(action(Command::SendArticleByMail), &QAction::triggered, this,
          [this] { ql::SendArticleByMail(shell_); });
  connect(action(Command::SayToFriend), &QAction::triggered, this,
          [this] { ql::SayToFriend(shell_, system_); });
  connect(action(Command::Help), &QAction::triggered, this, [] { ql::ShowHelpTopic(0); });

  // One dialog class serves the three commands and only the topic differs. The topic is copied
  // into the handler, as the loop variables are gone by the time of a click.
  for (const auto& [command, topic] :
       {std::pair{Command::HowToBeAuthor, ql::ContactTopic::BecomeAuthor},
        std::pair{Command::SendBagsRep, ql::ContactTopic::ErrorReport},
        std::pair{Command::ReviewsAndOffers, ql::ContactTopic::Reviews}}) {
    connect(action(command), &QAction::triggered, this, [this, topic = topic] {
      TfmBecameAuthor dialog(topic, shell_, this);
      dialog.exec();
    });
  }
  for (const auto& [command, hotKeys] :
       {std::pair{Command::VersionNews, false}, std::pair{Command::ShortCuts, true}}) {
    connect(action(command), &QAction::triggered, this, [this, hotKeys = hotKeys] {
      TfmNewInVersion dialog(hotKeys, this);
      dialog.exec();
    });
  }
  connect(action(Command::Advices), &QAction::triggered, this, [this] {
    TfmAdvices dialog(this);
    // The stored value is kept for comparison, so closing the dialog with the box unchanged writes
    // nothing.
    const bool atStart = ql::AdvicesAtStart(state_.baseDir);
    dialog.setShowAtStart(atStart);
    dialog.exec();
    if (dialog.showAtStart() != atStart)
      runCommand([this, &dialog] {
        // The check comes after the dialog: if it fails, the new choice is dropped and the next
        // start reads the old value.
        if (ql::StartedFromHardDisk(state_, system_))
          ql::SetAdvicesAtStart(state_.baseDir, dialog.showAtStart());
      });
  });
  connect(action(Command::About), &QAction::triggered, this, [this] {
    // Shift at the moment of the click shows the photo.
    const bool photo = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
    TfmSplash about(system_, this);
    about.setObjectName(QStringLiteral("fmAbout"));
    about.showAsAbout(photo, shell_);
    about.exec();
  });
}

// The zero timer lets the first show finish before the modal dialog starts its own event loop.
void TfmQL6Main::showTipsAtStart() {
  if (ql::AdvicesAtStart(state_.baseDir))
    QTimer::singleShot(0, action(Command::Advices), &QAction::trigger);
}
