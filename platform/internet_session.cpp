#include "platform/internet_session.h"

std::unique_ptr<InternetSession> InternetSession::Create(const InternetSessionSettings& settings, std::string*) {
  return std::unique_ptr<InternetSession>(new InternetSession(settings));
}
