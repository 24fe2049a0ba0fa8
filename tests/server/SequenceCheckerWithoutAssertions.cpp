/*
 * Turns assertions off for this file alone, whatever the build sets; the guard keeps NDEBUG from
 * being defined twice.
 */
#ifndef NDEBUG
#define NDEBUG
#endif
#include "server/http/SequenceChecker.h"

#include "SequenceCheckerLayout.h"

namespace pelmora::testing {

CheckerLayout checkerLayoutWithoutAssertions() {
  return {sizeof(server::SequenceChecker), alignof(server::SequenceChecker)};
}

}  // namespace pelmora::testing
