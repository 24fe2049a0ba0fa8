#pragma once

#include "services/InMemoryStore.h"
#include "services/KeyValueStore.h"

namespace pelmora {

// Values that live only as long as the object; for tests and demo runs. Not thread-safe.
class InMemoryKeyValueStore final : public InMemoryStore<KeyValueStore> {};

}  // namespace pelmora
