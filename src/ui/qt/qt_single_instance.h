#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

namespace ql {

// One running program per socket name. The first start listens; a later
// start connects, asks it to raise its window and gives up.
class SingleInstance : public QObject {
public:
  explicit SingleInstance(QString name, QObject* parent = nullptr);

  // True when this process is now the only instance. False when another
  // one answered (it has been asked to raise its window).
  bool claim();
  // Called in the running instance when a later start knocks.
  void onRaiseRequest(std::function<void()> raise) { raise_ = std::move(raise); }
  // Stops answering, so that a program started again claims the name at
  // once instead of reaching this one's socket.
  void release() { server_.close(); }
  const QString& name() const { return name_; }

private:
  QString name_;
  QLocalServer server_;
  std::function<void()> raise_;
};

} // namespace ql
