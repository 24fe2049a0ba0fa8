#pragma once

#include "services/demo/InMemoryStore.h"
#include "services/session/SecureStore.h"

namespace pelmora {

// Secrets that live only as long as the object and never reach a disk; for tests and demo runs.
// Not thread-safe.
class InMemorySecureStore final : public InMemoryStore<SecureStore> {};

}  // namespace pelmora
