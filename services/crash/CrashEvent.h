/*
 * A crash report identified only by its numeric id, declared as a record over that single field.
 */
#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace pelmora {

struct CrashEvent {
  explicit CrashEvent(std::int64_t id) : id(id) {}

  std::int64_t id;

  PELMORA_RECORD(CrashEvent, id)
};

}  // namespace pelmora
