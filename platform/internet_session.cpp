#include "platform/internet_session.h"

#include <curl/curl.h>

#include <mutex>

namespace {
std::mutex g_mutex;
int g_users = 0;
}  // namespace

std::unique_ptr<InternetSession> InternetSession::Create(const InternetSessionSettings& settings,
                                                         std::string* error) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_users == 0) {
    CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
      if (error) *error = curl_easy_strerror(rc);
      return nullptr;
    }
  }
  ++g_users;
  return std::unique_ptr<InternetSession>(new InternetSession(settings));
}

InternetSession::~InternetSession() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (--g_users == 0) curl_global_cleanup();
}

void InternetSession::Apply(CURL* handle) const {
  curl_easy_setopt(handle, CURLOPT_USERAGENT, settings_.agent.c_str());
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, settings_.connect_timeout_ms);
  // A server that says nothing for the receive time-out ends the step.
  curl_easy_setopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, (settings_.receive_timeout_ms + 999) / 1000);
  // Sending slower than one byte a second for the send time-out (rounded up to whole
  // seconds, libcurl's unit) ends the transfer.
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, (settings_.send_timeout_ms + 999) / 1000);
}
