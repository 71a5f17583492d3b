#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <string>

namespace engine {

// The few libcurl functions the HTTP client calls, resolved from the shared library at the first
// request: libcurl and what it brings (TLS, Kerberos, LDAP) cost nothing in a run that never
// makes one. The headers give the types and constants only.
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM* multi);
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, struct curl_waitfd* extra, unsigned int extraCount,
                          int timeoutMs, int* ready);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  const char* (*easy_strerror)(CURLcode code);
  void (*easy_cleanup)(CURL* easy);

  // The first of `names` that loads with every function, initialised; the same library on every
  // later call with the same names. Null, with why in `error`, when none does.
  static const CurlLibrary* Load(std::initializer_list<const char*> names, std::string& error);
};

}  // namespace engine
