/*
 * Provides the file dialog port through Qt. The parent widget is borrowed, never deleted here, and
 * must outlive the calls.
 */
#pragma once

#include "core/ports/file_dialogs.h"

class QWidget;

namespace ql {

class QtFileDialogs : public FileDialogs {
public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) override;

private:
  QWidget* parent_;
};

} // namespace ql
