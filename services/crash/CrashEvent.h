#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace pelmora {

struct CrashEvent {
  explicit CrashEvent(std::int64_t id) : id(id) {}

  std::int64_t id;

  bool operator==(const CrashEvent&) const = default;
  std::string toString() const { return "CrashEvent(id=" + std::to_string(id) + ")"; }
};

std::ostream& operator<<(std::ostream& out, const CrashEvent& event);

}  // namespace pelmora

template <>
struct std::hash<pelmora::CrashEvent> {
  std::size_t operator()(const pelmora::CrashEvent& event) const noexcept {
    return std::hash<std::int64_t>{}(event.id);
  }
};
