/*
 * Hands addresses to the desktop's opener and turns icon files into PNGs; UserDesktopEntries
 * passes that converter on as a function pointer.
 */
#include "ui/qt/qt_desktop.h"

#include "core/ports/program_folder.h"

#include <QDesktopServices>
#include <QImage>
#include <QImageReader>
#include <QUrl>

namespace ql {

void QtShell::openAddress(const std::string& address) {
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(address)));
}

bool ConvertIconToPng(const std::filesystem::path& ico, const std::filesystem::path& png,
                      int size) {
  QImageReader reader(QString::fromStdString(ico.string()));
  QImage best;
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    const QImage image = reader.read();
    // A null best has width 0, so the first readable picture is taken; on equal widths the earlier
    // one stays.
    if (!image.isNull() && image.width() > best.width())
      best = image;
  }
  if (best.isNull())
    return false;
  // Only the width is compared. Scaling keeps the proportions: 64x32 with size 32 gives 32x16.
  const QImage scaled =
      best.width() == size ? best
                           : best.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return scaled.save(QString::fromStdString(png.string()), "PNG");
}

desktop::XdgDesktopEntries UserDesktopEntries() {
  return desktop::XdgDesktopEntries(UserDataHome(), &ConvertIconToPng);
}

} // namespace ql
