#pragma once

#include "core/viewer/browser_options.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

// The browser options: scripts, pictures and the encoding of pages that
// name none.
class TfmBrowserOptions : public QDialog {
public:
  TfmBrowserOptions(const ql::BrowserOptions& options, QWidget* parent);
  ql::BrowserOptions options() const;

  QCheckBox* cbJavaScript;
  QCheckBox* cbImages;
  QComboBox* cbEncoding;
  QPushButton* btOk;
  QPushButton* btCancel;
};
