#pragma once

#include "core/forms/info_texts.h"
#include "core/ports/shell.h"

#include <QDialog>
#include <filesystem>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

// "Полезные советы": one tip at a time, chosen at random when shown.
class TfmAdvices : public QDialog {
public:
  explicit TfmAdvices(QWidget* parent = nullptr);
  void showTip(int index);
  int tipIndex() const { return index_; }
  bool showAtStart() const;
  void setShowAtStart(bool show);

private:
  int index_ = 0;
  QLabel* lbCaption;
  QLabel* lbText;
  QCheckBox* cbShowAtStart;
  QPushButton* btPrior;
  QPushButton* btNext;
  QPushButton* btClose;
};

// "Имена beta-тестеров".
class TfmBeta : public QDialog {
public:
  explicit TfmBeta(QWidget* parent = nullptr);

private:
  QTableWidget* sgBeta;
  QLabel* lbTotal;
};

// "Что нового в версии?" or "Горячие клавиши".
class TfmNewInVersion : public QDialog {
public:
  TfmNewInVersion(bool hotKeys, QWidget* parent = nullptr);

private:
  QPlainTextEdit* meNewInVersion;
  QPlainTextEdit* meHotKeys;
};

// The contact window for one of its three topics.
class TfmBecameAuthor : public QDialog {
public:
  TfmBecameAuthor(ql::ContactTopic topic, ql::Shell& shell, QWidget* parent = nullptr);
};

namespace ql {
// The tips window's show-at-start setting, in the archive's advices.ini.
bool AdvicesAtStart(const std::filesystem::path& baseDir);
void SetAdvicesAtStart(const std::filesystem::path& baseDir, bool show);
} // namespace ql
