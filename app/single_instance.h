// One running program per user. The first start listens on a local socket; a second
// start sends it the absolute path of its file (or nothing, for a new document) and ends.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The user's socket: in the user's runtime folder, else the temporary folder with the
  // user id in its name. Tests give their own through TOLVANE_INSTANCE_SOCKET.
  static QString DefaultServerName();

  explicit SingleInstance(const QString& server_name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // A running instance took `absolute_path` (empty: a new document): this start ends.
  bool HandOff(const QString& absolute_path, int timeout_ms = 3000);
  // Becomes the running instance; a socket left by a program that died is removed.
  bool Listen();
  const QString& ServerName() const { return name_; }

  // The hand-off message: a four-byte little-endian length, then the path's bytes.
  static QByteArray EncodeMessage(const QString& path);
  // Null when `data` does not yet hold a whole message; `bad` when it never will.
  static bool DecodeMessage(const QByteArray& data, QString* path, bool* bad);
  static constexpr quint32 kMaxPathBytes = 65536;

 signals:
  // A second start handed over a file; empty for a new document.
  void fileHandedOff(const QString& absolute_path);

 private:
  void OnNewConnection();

  QString name_;
  QLocalServer* server_ = nullptr;
};
