// One running program per user. The first start listens on a local socket; a second
// start sends it what its command line asks (open or print a file, by absolute path, or
// a new document) and ends.
#pragma once

#include <QObject>
#include <QString>

#include "foundation/hand_off.h"

class QSocketNotifier;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The user's socket: in the user's runtime folder, else the temporary folder with the
  // user id in its name. Tests give their own through TOLVANE_INSTANCE_SOCKET.
  static QString DefaultServerName();

  explicit SingleInstance(const QString& server_name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // A running instance took the request: this start ends.
  bool HandOff(const HandOffRequest& request, int timeout_ms = 3000);
  // Becomes the running instance; a socket left by a program that died is removed.
  bool Listen();
  const QString& ServerName() const { return name_; }

 signals:
  // A second start handed over a request.
  void requestHandedOff(const HandOffRequest& request);

 private:
  void OnNewConnection();

  QString name_;
  int listener_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};
