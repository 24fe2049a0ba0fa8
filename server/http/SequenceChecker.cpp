#include "server/http/SequenceChecker.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora::server {

#ifndef NDEBUG
void SequenceChecker::fail(const char* what) {
  std::fprintf(stderr, "pelmora-server: %s ran off its sequence's thread\n", what);
  std::fflush(stderr);
  std::abort();
}
#endif

}  // namespace pelmora::server
