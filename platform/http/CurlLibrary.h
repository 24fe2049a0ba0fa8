#pragma once

#include <curl/curl.h>

namespace pelmora {

// libcurl, opened by the transport's thread when it starts rather than by the dynamic linker before
// main: it and the libraries it pulls in (TLS, Kerberos, LDAP, SSH) take a sixth of a program's
// time to its first window to load and relocate, time its first thread can spend on the window.
//
// The libcurl functions the transport calls, each named once, without "curl_": the table has an
// entry of that name, typed from libcurl's header, bound to the function of the full name.
#define PELMORA_CURL_FUNCTIONS(X) \
  X(global_init)                  \
  X(easy_init)                    \
  X(easy_cleanup)                 \
  X(easy_setopt)                  \
  X(easy_getinfo)                 \
  X(slist_append)                 \
  X(slist_free_all)               \
  X(multi_init)                   \
  X(multi_cleanup)                \
  X(multi_add_handle)             \
  X(multi_remove_handle)          \
  X(multi_perform)                \
  X(multi_poll)                   \
  X(multi_wakeup)                 \
  X(multi_info_read)

struct CurlLibrary {
#define PELMORA_CURL_ENTRY(name) decltype(&curl_##name) name;
  PELMORA_CURL_FUNCTIONS(PELMORA_CURL_ENTRY)
#undef PELMORA_CURL_ENTRY

  // The library, opened and initialised once for the process; a caller that comes while another
  // thread opens it waits for that. Null, once said on the standard error, when it cannot be opened
  // or initialised: every transfer then fails as one that could not connect.
  static const CurlLibrary* get();
};

}  // namespace pelmora
