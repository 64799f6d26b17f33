/*
 * Opening and saving share run(), which turns a request into a modal QFileDialog and returns the
 * chosen path, or nullopt when the user cancels.
 */
#include "ui/qt/qt_file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace ql {
namespace {

// "Caption (*.ext)|*.ext|..." to Qt's "Caption (*.ext);;...": the captions
// already carry their patterns.
QString qtFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList captions;
  // Even parts are captions, odd ones bare patterns: "Text (*.txt)|*.txt|All (*)|*" gives "Text
  // (*.txt);;All (*)".
  for (int i = 0; i < parts.size(); i += 2)
    captions << parts[i];
  return captions.join(";;");
}

std::optional<std::filesystem::path> run(QWidget* parent, const FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QString(), QString::fromStdString(request.initialFolder.string()),
                     qtFilter(request.filter));
  dialog.setAcceptMode(mode);
  // Qt appends this suffix only to a name typed without one.
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  // AnyFile also accepts a name that does not exist yet, as saving a new file needs.
  dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!request.confirmOverwrite)
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.presetName.empty())
    dialog.selectFile(QString::fromStdString(request.presetName));
  // exec() runs its own event loop, so other events are still handled before it returns.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

} // namespace

std::optional<std::filesystem::path> QtFileDialogs::openFile(const FileDialogRequest& request) {
  return run(parent_, request, QFileDialog::AcceptOpen);
}

std::optional<std::filesystem::path> QtFileDialogs::saveFile(const FileDialogRequest& request) {
  return run(parent_, request, QFileDialog::AcceptSave);
}

} // namespace ql
