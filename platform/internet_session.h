// The program's shared internet session: the agent name and the time-outs that every FTP
// step of the update check and the firmware upgrade uses. It holds settings only; the
// transfer library itself starts with the first connection.
#pragma once

#include <memory>
#include <string>

#include "platform/ftp_connection.h"

struct InternetSessionSettings {
  std::string agent = "Tolvane";
  long connect_timeout_ms = 3000;
  long receive_timeout_ms = 3000;
  long send_timeout_ms = 500;
  // The login's reply after the server's greeting: servers answer a wrong password late.
  long login_timeout_ms = FtpSettings{}.login_timeout_ms;
  // The longest a small download (the update check's revision file) may take, however
  // slowly it trickles.
  long small_download_deadline_ms = 30000;
};

class InternetSession {
 public:
  // Null only when the session cannot be had; the reason goes to *error.
  static std::unique_ptr<InternetSession> Create(const InternetSessionSettings& settings, std::string* error);
  InternetSession(const InternetSession&) = delete;
  InternetSession& operator=(const InternetSession&) = delete;

  const InternetSessionSettings& Settings() const { return settings_; }
  void SetReceiveTimeout(long ms) { settings_.receive_timeout_ms = ms; }
  void SetSendTimeout(long ms) { settings_.send_timeout_ms = ms; }

 private:
  explicit InternetSession(const InternetSessionSettings& settings) : settings_(settings) {}
  InternetSessionSettings settings_;
};

// The application's session, for the commands that run their FTP steps on the user
// interface thread; null until the application has one.
InternetSession* GetInternetSession();
void SetInternetSession(InternetSession* session);

// A login through the session: its time-outs, the FTP port, active mode.
FtpSettings FtpLoginSettings(const InternetSession& session, const std::string& server, const std::string& user,
                             const std::string& password);
