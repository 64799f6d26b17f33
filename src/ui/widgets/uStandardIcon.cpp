#include "ui/widgets/uStandardIcon.h"

#include <QIconEngine>
#include <QPointer>
#include <map>
#include <memory>

namespace {

// The style's icon once made; copies of an icon share it.
struct Source {
  QPointer<QStyle> style;
  QStyle::StandardPixmap pixmap;
  QIcon icon;
  bool made = false;

  const QIcon& get() {
    if (!made && style) {
      icon = style->standardIcon(pixmap);
      made = true;
    }
    return icon;
  }
};

class StandardIconEngine : public QIconEngine {
public:
  explicit StandardIconEngine(std::shared_ptr<Source> source) : source_(std::move(source)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rect is already fitted to actualSize, which the style's icon
    // answers too, so its own alignment leaves it as it is.
    source_->get().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return source_->get().pixmap(size, 1.0, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return source_->get().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return source_->get().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return source_->get().availableSizes(mode, state);
  }
  QString iconName() override { return source_->get().name(); }
  bool isNull() override { return source_->get().isNull(); }
  QString key() const override { return QStringLiteral("QuilloraStandardIcon"); }
  QIconEngine* clone() const override { return new StandardIconEngine(source_); }

private:
  std::shared_ptr<Source> source_;
};

} // namespace

QIcon StandardIcon(QStyle* style, QStyle::StandardPixmap pixmap) {
  // Commands and buttons that show the same picture share one source while
  // any of them lives; none outlives the widgets and the application.
  static std::map<QStyle::StandardPixmap, std::weak_ptr<Source>> sources;
  std::shared_ptr<Source> source = sources[pixmap].lock();
  if (!source || source->style != style) {
    source = std::make_shared<Source>();
    source->style = style;
    source->pixmap = pixmap;
    sources[pixmap] = source;
  }
  return QIcon(new StandardIconEngine(std::move(source)));
}
