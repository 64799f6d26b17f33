#include "ui/qt/qt_single_instance.h"

#include <QLocalSocket>

namespace ql {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), name_(std::move(name)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->readAll().contains("raise") && raise_)
          raise_();
      });
    }
  });
}

bool SingleInstance::claim() {
  QLocalSocket probe;
  probe.connectToServer(name_);
  if (probe.waitForConnected(1000)) {
    probe.write("raise\n");
    probe.waitForBytesWritten(1000);
    probe.disconnectFromServer();
    return false;
  }
  // Nobody answered: a socket file left by a crashed run must not block us.
  QLocalServer::removeServer(name_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  // A socket that cannot be opened must not keep the program from running.
  server_.listen(name_);
  return true;
}

} // namespace ql
