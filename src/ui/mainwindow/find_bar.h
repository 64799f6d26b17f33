#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QWebEngineView;

// pnFind above the browser: finds a text on the shown page.
class FindBar : public QWidget {
public:
  FindBar(QWebEngineView* view, QWidget* parent = nullptr);
  // Shows the bar with its box focused and its text selected.
  void open();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void find(bool backward);
  void closeBar();

  QWebEngineView* view_;
  QLineEdit* edFind = nullptr;
  QLabel* lbFindResult = nullptr;
};
