#include "app/single_instance.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
constexpr char kAck = '\x01';
}

QString SingleInstance::DefaultServerName() {
  QByteArray custom = qgetenv("TOLVANE_INSTANCE_SOCKET");
  if (!custom.isEmpty()) return QFile::decodeName(custom);
  QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("Tolvane.net"));
  return QDir(QDir::tempPath()).filePath(QStringLiteral("Tolvane.net-%1").arg(getuid()));
}

SingleInstance::SingleInstance(const QString& server_name, QObject* parent) : QObject(parent), name_(server_name) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();  // removes the socket file
}

bool SingleInstance::HandOff(const HandOffRequest& request, int timeout_ms) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeout_ms)) return false;
  const std::string message = EncodeHandOff(request);
  socket.write(message.data(), static_cast<qint64>(message.size()));
  if (!socket.waitForBytesWritten(timeout_ms)) return false;
  // The running instance answers once it has the message, so this start ends only
  // when the file is in good hands.
  while (socket.bytesAvailable() < 1) {
    if (!socket.waitForReadyRead(timeout_ms)) return socket.bytesAvailable() > 0;
  }
  return true;
}

bool SingleInstance::Listen() {
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  if (server_->listen(name_)) return true;
  // Nobody answered on it, so the socket is a leftover of a program that ended badly.
  QLocalServer::removeServer(name_);
  return server_->listen(name_);
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      buffer->append(socket->readAll());
      HandOffRequest request;
      switch (DecodeHandOff(std::string_view(buffer->constData(), static_cast<std::size_t>(buffer->size())), &request)) {
        case HandOffRead::Complete:
          socket->write(QByteArray(1, kAck));
          socket->flush();
          socket->disconnectFromServer();
          emit requestHandedOff(request);
          break;
        case HandOffRead::Bad:
          socket->abort();
          break;
        case HandOffRead::Incomplete:
          break;
      }
    });
  }
}
