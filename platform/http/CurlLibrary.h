#pragma once

#include <curl/curl.h>

namespace pelmora {

// libcurl, opened by the transport's thread when it starts rather than by the dynamic linker before
// main: it and the libraries it pulls in (TLS, Kerberos, LDAP, SSH) take a sixth of a program's
// time to its first window to load and relocate, time its first thread can spend on the window.
//
// The entries are the libcurl functions the transport calls, by the same names without "curl_".
struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_info_read) multi_info_read;

  // The library, opened and initialised once for the process; a caller that comes while another
  // thread opens it waits for that. Null, once said on the standard error, when it cannot be opened
  // or initialised: every transfer then fails as one that could not connect.
  static const CurlLibrary* get();
};

}  // namespace pelmora
