/*
 * Turns assertions on for this file alone, whatever the build sets, before the checker's header.
 */
#undef NDEBUG
#include "server/http/SequenceChecker.h"

#include "SequenceCheckerLayout.h"

namespace pelmora::testing {

CheckerLayout checkerLayoutWithAssertions() {
  return {sizeof(server::SequenceChecker), alignof(server::SequenceChecker)};
}

}  // namespace pelmora::testing
