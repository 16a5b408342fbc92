/*
 * Creates the internet session, holds one process-wide pointer to it, and builds the FtpSettings
 * for a login from a session's time-outs.
 */
#include "platform/internet_session.h"

std::unique_ptr<InternetSession> InternetSession::Create(const InternetSessionSettings& settings, std::string*) {
  return std::unique_ptr<InternetSession>(new InternetSession(settings));
}

namespace {
// Null until SetInternetSession is called; nothing here deletes it, so the session must outlive
// every use of GetInternetSession.
InternetSession* g_session = nullptr;
}  // namespace

InternetSession* GetInternetSession() { return g_session; }

void SetInternetSession(InternetSession* session) { g_session = session; }

FtpSettings FtpLoginSettings(const InternetSession& session, const std::string& server, const std::string& user,
                             const std::string& password) {
  // Passive mode, the transfer deadline and the cancel check keep their defaults: active mode, no
  // overall limit, no cancelling.
  FtpSettings s;
  s.server = server;
  s.port = FtpDefaultPort();
  s.user = user;
  s.password = password;
  s.connect_timeout_ms = session.Settings().connect_timeout_ms;
  s.receive_timeout_ms = session.Settings().receive_timeout_ms;
  s.send_timeout_ms = session.Settings().send_timeout_ms;
  s.login_timeout_ms = session.Settings().login_timeout_ms;
  return s;
}
