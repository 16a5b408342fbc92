// One running program per user. The first start listens on a local socket; a second
// start sends it what its command line asks (open or print a file, by absolute path, or
// a new document) and ends.
#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "foundation/hand_off.h"

class QSocketNotifier;

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The user's socket: ServerNameIn the user's runtime folder and the temporary folder;
  // empty, said on the standard error, when neither gives a private folder (the program
  // then runs without the hand-off). Tests give their own through TOLVANE_INSTANCE_SOCKET.
  static QString DefaultServerName();
  // "Tolvane.net" in `runtime_folder`, or without one in a folder of the user's own in
  // `temp_folder` ("Tolvane.net-<uid>", mode 0700); either folder must be private (see
  // EnsurePrivateFolder). Empty with `error` set when it is not.
  static QString ServerNameIn(const QString& runtime_folder, const QString& temp_folder, std::string* error);

  explicit SingleInstance(const QString& server_name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // A running instance took the request: this start ends.
  bool HandOff(const HandOffRequest& request, int timeout_ms = 3000);
  // Becomes the running instance; a socket left by a program that died is removed.
  // False without a server name.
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
