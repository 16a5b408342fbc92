#include "app/single_instance.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include "platform/local_socket.h"

namespace {

constexpr char kAck = '\x01';

// One second start talking to this program: its bytes are gathered until they make a
// request (answered, then the connection closes) or never will (closed at once).
class HandOffConnection : public QObject {
 public:
  HandOffConnection(int fd, SingleInstance* owner, std::function<void(const HandOffRequest&)> take)
      : QObject(owner), fd_(fd), notifier_(fd, QSocketNotifier::Read, this), take_(std::move(take)) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
  }
  ~HandOffConnection() override { close(fd_); }

 private:
  void OnReadable() {
    char chunk[4096];
    for (;;) {
      const ssize_t n = read(fd_, chunk, sizeof chunk);
      if (n > 0) {
        buffer_.append(chunk, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
      Finish();  // the peer left, or the socket failed, before a whole request
      return;
    }
    HandOffRequest request;
    switch (DecodeHandOff(buffer_, &request)) {
      case HandOffRead::Complete:
        SendAllLocal(fd_, std::string(1, kAck));
        Finish();
        take_(request);
        break;
      case HandOffRead::Bad:
        Finish();
        break;
      case HandOffRead::Incomplete:
        break;
    }
  }

  void Finish() {
    notifier_.setEnabled(false);
    deleteLater();
  }

  int fd_;
  QSocketNotifier notifier_;
  std::function<void(const HandOffRequest&)> take_;
  std::string buffer_;
};

}  // namespace

QString SingleInstance::DefaultServerName() {
  QByteArray custom = qgetenv("TOLVANE_INSTANCE_SOCKET");
  if (!custom.isEmpty()) return QFile::decodeName(custom);
  std::string error;
  const QString name =
      ServerNameIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QDir::tempPath(), &error);
  if (name.isEmpty())
    std::fprintf(stderr, "Tolvane: %s; a second start cannot hand its file to this one.\n", error.c_str());
  return name;
}

QString SingleInstance::ServerNameIn(const QString& runtime_folder, const QString& temp_folder, std::string* error) {
  // A folder that someone else could change would let them put their own socket where
  // a second start looks for this program.
  const QString folder = !runtime_folder.isEmpty()
                             ? runtime_folder
                             : QDir(temp_folder).filePath(QStringLiteral("Tolvane.net-%1").arg(geteuid()));
  if (!EnsurePrivateFolder(QFile::encodeName(folder).toStdString(), error)) return QString();
  return QDir(folder).filePath(QStringLiteral("Tolvane.net"));
}

SingleInstance::SingleInstance(const QString& server_name, QObject* parent) : QObject(parent), name_(server_name) {}

SingleInstance::~SingleInstance() {
  if (listener_ < 0) return;
  delete notifier_;
  close(listener_);
  unlink(QFile::encodeName(name_).constData());
}

bool SingleInstance::HandOff(const HandOffRequest& request, int timeout_ms) {
  const int fd = ConnectLocalSocket(QFile::encodeName(name_).toStdString(), timeout_ms);
  if (fd < 0) return false;
  // The running instance answers once it has the message, so this start ends only
  // when the file is in good hands.
  char ack = 0;
  ssize_t n = -1;
  if (SendAllLocal(fd, EncodeHandOff(request))) {
    do {
      n = read(fd, &ack, 1);
    } while (n < 0 && errno == EINTR);
  }
  close(fd);
  return n == 1;
}

bool SingleInstance::Listen() {
  if (name_.isEmpty()) return false;  // DefaultServerName said why
  std::string error;
  listener_ = ListenLocalSocket(QFile::encodeName(name_).toStdString(), &error);
  if (listener_ < 0) {
    // The program works on; only a second start cannot hand it a file.
    qWarning("%s", error.c_str());
    return false;
  }
  notifier_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &SingleInstance::OnNewConnection);
  return true;
}

void SingleInstance::OnNewConnection() {
  for (int fd; (fd = AcceptLocalSocket(listener_)) >= 0;)
    new HandOffConnection(fd, this, [this](const HandOffRequest& request) { emit requestHandedOff(request); });
}
