#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

// The shared progress window of long runs; Esc asks the run to stop.
class TfmProgress : public QWidget {
public:
  explicit TfmProgress(QWidget* parent = nullptr);

  void setCaption(const QString& caption);
  void setTexts(const QString& status, const QString& text);
  // A maximum of 0 keeps the range 0..100.
  void setOuter(int position, int maximum);
  void setInner(int position, int maximum);
  bool cancelRequested() const { return cancelRequested_; }

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  QLabel* lbCaption;
  QLabel* lbStatus;
  QLabel* lbText;
  QProgressBar* Progress1;
  QProgressBar* Progress2;
  bool cancelRequested_ = false;
};
