#pragma once

#include "services/demo/InMemoryStore.h"
#include "services/session/KeyValueStore.h"

namespace pelmora {

// Values that live only as long as the object; for tests and demo runs. Not thread-safe.
class InMemoryKeyValueStore final : public InMemoryStore<KeyValueStore> {};

}  // namespace pelmora
