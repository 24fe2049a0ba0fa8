#pragma once

#include "platform/async/Flow.h"
#include "platform/async/Suspend.h"

namespace pelmora {

class UserAccountServiceInterface {
 public:
  virtual ~UserAccountServiceInterface() = default;
  // Cold and one-shot: each collection sends one DELETE and yields one completion value or fails
  // with an error whose message is the text to show.
  virtual Flow<Unit> deleteAccount() = 0;
};

}  // namespace pelmora
