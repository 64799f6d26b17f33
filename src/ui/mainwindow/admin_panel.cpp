/*
 * Shows a hidden panel on a key combination and publishes new articles from its button. An event
 * filter on the whole application catches the keys, whichever control has the focus. A click goes
 * to publishNewArticles, which does its work inside the runTreeEdit_ callback, with a PanelView
 * feeding progress and captions back to the panel's own widgets, and then passes the resulting
 * page to showPage_.
 */
#include "ui/mainwindow/admin_panel.h"

#include "core/commands/publish/publish_new_articles.h"
#include "core/publish/publish_settings.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// The panel drives its own bar and button.
class PanelView : public ql::PublishView {
public:
  PanelView(QProgressBar* bar, QPushButton* button) : bar_(bar), button_(button) {}
  void progress(int position, int maximum) override {
    // A maximum of 0 would make the bar a busy indicator, so it is raised to 1.
    bar_->setMaximum(std::max(maximum, 1));
    bar_->setValue(position);
  }
  void buttonCaption(const std::string& caption) override {
    button_->setText(QString::fromStdString(caption));
  }

private:
  QProgressBar* bar_;
  QPushButton* button_;
};

// Shift and Alt must both be held, and further modifiers do not matter. Auto-repeat is left out,
// so holding the keys down does not make the panel flicker.
bool isToggleKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
    return false;
  const auto* key = static_cast<const QKeyEvent*>(event);
  const Qt::KeyboardModifiers held = key->modifiers();
  return key->key() == Qt::Key_F12 && !key->isAutoRepeat() && (held & Qt::ShiftModifier) &&
         (held & Qt::AltModifier);
}

} // namespace

AdminPanel::AdminPanel(ql::MainState& state, ql::Ui& ui, TreeCommand runTreeEdit, PageShow showPage,
                       QWidget* viewer)
    : QFrame(viewer), state_(state), ui_(ui), runTreeEdit_(std::move(runTreeEdit)),
      showPage_(std::move(showPage)) {
  setObjectName(QStringLiteral("pnAdmin"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setGeometry(24, 137, 433, 96);
  caption_ = new QLabel(QStringLiteral("Панель для администрирования"), this);
  caption_->setGeometry(8, 8, 417, 18);
  btGetNewArticles = new QPushButton(QStringLiteral("Новые статьи"), this);
  btGetNewArticles->setObjectName(QStringLiteral("btGetNewArticles"));
  btGetNewArticles->setGeometry(8, 32, 160, 25);
  pbAdmin = new QProgressBar(this);
  pbAdmin->setObjectName(QStringLiteral("pbAdmin"));
  pbAdmin->setGeometry(8, 66, 417, 18);
  pbAdmin->setValue(0);
  connect(btGetNewArticles, &QPushButton::clicked, this, [this] { publishNewArticles(); });
  hide();
  // Paired with the removal in the destructor.
  qApp->installEventFilter(this);
}

AdminPanel::~AdminPanel() {
  qApp->removeEventFilter(this);
}

// Acts only on widgets of the panel's own top-level window; the same keys pressed in another
// window pass on. The widget check must come before the cast, since an application filter also
// sees objects that are not widgets.
bool AdminPanel::eventFilter(QObject* watched, QEvent* event) {
  // Seen by the application before the control with the focus gets it. The
  // shortcut check comes first: claimed there, no shortcut takes the key,
  // and the press that follows toggles.
  if (isToggleKey(event) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window()) {
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    setVisible(!isVisible());
    // Siblings created later would otherwise be able to cover the panel.
    if (isVisible())
      raise();
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

void AdminPanel::publishNewArticles() {
  ql::PublishRun run;
  // The command captures locals by reference, so the runner has to finish it before returning. The
  // result is kept outside because the page is shown after the edit.
  runTreeEdit_([&] {
    const std::filesystem::path siteRoot = ql::publish::LoadSiteRoot(state_.baseDir);
    if (siteRoot.empty()) {
      ui_.message(ql::MessageKind::Warning,
                  "Не задана папка сайта: ключ SiteRoot раздела [Publish] в form.ini архива.",
                  ql::MessageButtons::Ok, 0);
      return;
    }
    // Read at the first run that has a site folder, then reused: later runs get a pointer to the
    // same object.
    if (!baseline_)
      baseline_ = ql::publish::ReadPublishedBaseline(ql::publish::InstalledBaselinePath());
    // Lives on the stack for this one call; the widgets it points to belong to the panel.
    PanelView view(pbAdmin, btGetNewArticles);
    run = ql::PublishNewArticles(state_, ui_, view, {siteRoot, &*baseline_, true});
  });
  showPage_(run.newArticlesPage);
}
