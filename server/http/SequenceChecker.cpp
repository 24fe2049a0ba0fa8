/*
 * Reports a guarded member run off its checker's thread, aborting only when NDEBUG is undefined.
 */
#include "server/http/SequenceChecker.h"

#include <cstdio>
#include <cstdlib>

namespace pelmora::server {

void SequenceChecker::offSequence([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  std::fprintf(stderr, "pelmora-server: %s ran off its sequence's thread\n", what);
  std::fflush(stderr);
  std::abort();
#endif
}

}  // namespace pelmora::server
