#pragma once

#include "services/values/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// One line of the household's arrival and departure feed. `text` is the finished sentence;
// `timeLabel` is empty when the view formats the time itself; `epochMillis` is absent when the
// producer has no time for the event.
struct LocationAlert {
  LocationAlert() = default;
  LocationAlert(std::string id, std::string text, std::string timeLabel, std::optional<std::int64_t> epochMillis)
      : id(std::move(id)), text(std::move(text)), timeLabel(std::move(timeLabel)), epochMillis(epochMillis) {}

  std::string id;
  std::string text;
  std::string timeLabel;
  std::optional<std::int64_t> epochMillis;

  PELMORA_RECORD(LocationAlert, id, text, timeLabel, epochMillis)
};

}  // namespace pelmora
