#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace pelmora {

// The tabs of the item details page, in the order they are shown.
enum class DetailTabKind { OVERVIEW, PERFORMANCE };

inline constexpr std::array<DetailTabKind, 2> kDetailTabKinds = {DetailTabKind::OVERVIEW, DetailTabKind::PERFORMANCE};

constexpr std::string_view detailTabKey(DetailTabKind kind) {
  return kind == DetailTabKind::OVERVIEW ? "overview" : "performance";
}

constexpr std::string_view detailTabTitle(DetailTabKind kind) {
  return kind == DetailTabKind::OVERVIEW ? "Overview" : "Performance";
}

// The first kind whose key equals `key` exactly (case counts).
constexpr std::optional<DetailTabKind> detailTabKindOf(std::string_view key) {
  for (DetailTabKind kind : kDetailTabKinds) {
    if (detailTabKey(kind) == key) return kind;
  }
  return std::nullopt;
}

}  // namespace pelmora
