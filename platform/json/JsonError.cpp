/*
 * Every JsonError reports the same fixed kMessage, whatever failed.
 */
#include "platform/json/JsonError.h"

namespace pelmora {

const char* JsonError::what() const noexcept { return kMessage; }

}  // namespace pelmora
