// libcurl, loaded by name when the first transfer needs it rather than linked into the
// program: a session that never transfers a file never loads it, nor the two dozen
// libraries it brings, and start-up does not pay for them. ftp_connection.cpp is its only
// user.
#pragma once

#include <curl/curl.h>

#include <string>

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
  CURLcode (*easy_perform)(CURL* handle);
  void (*easy_cleanup)(CURL* handle);
  const char* (*easy_strerror)(CURLcode code);
  char* (*easy_escape)(CURL* handle, const char* text, int length);
  void (*free)(void* pointer);
  curl_slist* (*slist_append)(curl_slist* list, const char* text);
  void (*slist_free_all)(curl_slist* list);
};

// Loads and sets up libcurl the first time; later calls give the same answer at once.
// Null, with the reason in *error, when it cannot be loaded or set up. The first call
// belongs on the user-interface thread, before any transfer thread starts: libcurl's
// global set-up must not race with transfers.
const CurlLibrary* LoadCurlLibrary(std::string* error);
