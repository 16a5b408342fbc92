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

QByteArray SingleInstance::EncodeMessage(const QString& path) {
  QByteArray bytes = QFile::encodeName(path);
  QByteArray out;
  quint32 n = static_cast<quint32>(bytes.size());
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(bytes);
  return out;
}

bool SingleInstance::DecodeMessage(const QByteArray& data, QString* path, bool* bad) {
  *bad = false;
  if (data.size() < 4) return false;
  quint32 n = 0;
  for (int i = 0; i < 4; ++i) n |= static_cast<quint32>(static_cast<unsigned char>(data[i])) << (8 * i);
  if (n > kMaxPathBytes || static_cast<quint64>(data.size()) > 4ull + n) {
    *bad = true;
    return false;
  }
  if (static_cast<quint64>(data.size()) < 4ull + n) return false;
  *path = QFile::decodeName(data.mid(4, static_cast<qsizetype>(n)));
  return true;
}

bool SingleInstance::HandOff(const QString& absolute_path, int timeout_ms) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeout_ms)) return false;
  socket.write(EncodeMessage(absolute_path));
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
      QString path;
      bool bad = false;
      if (DecodeMessage(*buffer, &path, &bad)) {
        socket->write(QByteArray(1, kAck));
        socket->flush();
        socket->disconnectFromServer();
        emit fileHandedOff(path);
      } else if (bad) {
        socket->abort();
      }
    });
  }
}
