#pragma once

#include <curl/curl.h>

namespace pelmora {

// libcurl, opened by the transport's thread when it starts rather than by the dynamic linker before
// main: it and the libraries it pulls in (TLS, Kerberos, LDAP, SSH) take a sixth of a program's
// time to its first window to load and relocate, time its first thread can spend on the window.
//
// The entries are the libcurl functions the transport calls, by the same names without "curl_".
struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL* easy);
  CURLcode (*easy_setopt)(CURL* easy, CURLoption option, ...);
  CURLcode (*easy_getinfo)(CURL* easy, CURLINFO info, ...);
  curl_slist* (*slist_append)(curl_slist* list, const char* line);
  void (*slist_free_all)(curl_slist* list);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM* multi);
  CURLMcode (*multi_add_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* easy);
  CURLMcode (*multi_perform)(CURLM* multi, int* running);
  CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd extra[], unsigned count, int timeoutMs, int* ready);
  CURLMcode (*multi_wakeup)(CURLM* multi);
  CURLMsg* (*multi_info_read)(CURLM* multi, int* left);

  // The library, opened and initialised once for the process. A caller that comes while another
  // thread opens it waits for that. Throws std::runtime_error when it cannot be opened or
  // initialised; the next call tries again.
  static const CurlLibrary& get();
};

}  // namespace pelmora
