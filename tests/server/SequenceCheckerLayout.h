#pragma once

#include <cstddef>
#include <ostream>

namespace pelmora::testing {

// A sequence checker's layout as one translation unit sees it: each of the two below includes the
// checker with NDEBUG set its own way, as code built with and without assertions would.
struct CheckerLayout {
  std::size_t size = 0;
  std::size_t alignment = 0;
  bool operator==(const CheckerLayout&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const CheckerLayout& layout) {
  return out << layout.size << " bytes aligned to " << layout.alignment;
}

CheckerLayout checkerLayoutWithAssertions();
CheckerLayout checkerLayoutWithoutAssertions();

}  // namespace pelmora::testing
