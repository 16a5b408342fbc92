// The program's shared internet session: libcurl, initialised once, with the agent name
// and the time-outs that every FTP step of the update check and the firmware upgrade uses.
#pragma once

#include <memory>
#include <string>

typedef void CURL;

struct InternetSessionSettings {
  std::string agent = "Tolvane";
  long connect_timeout_ms = 3000;
  long receive_timeout_ms = 3000;
  long send_timeout_ms = 500;
};

class InternetSession {
 public:
  // Null when libcurl cannot be initialised; the reason goes to *error.
  static std::unique_ptr<InternetSession> Create(const InternetSessionSettings& settings, std::string* error);
  ~InternetSession();
  InternetSession(const InternetSession&) = delete;
  InternetSession& operator=(const InternetSession&) = delete;

  const InternetSessionSettings& Settings() const { return settings_; }
  // Puts the agent and the time-outs on a transfer handle.
  void Apply(CURL* handle) const;

 private:
  explicit InternetSession(const InternetSessionSettings& settings) : settings_(settings) {}
  InternetSessionSettings settings_;
};
