/*
 * Builds the one sentence saying what a second Save writes, from the field names that field()
 * sorted into overwritten and kept.
 */
#include "features/planner/util/SaveAgainMerge.h"

#include <cstddef>

namespace pelmora {

namespace {

// "a", "a and b", "a, b and c".
std::string joined(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

}  // namespace

std::string SaveAgainMerge::sentence() const {
  // When this member changed no field, Save again writes the record exactly as it now reads.
  if (overwritten_.empty() && kept_.empty()) return "Save again to save it as it now reads.";
  std::vector<std::string> parts;
  // Fields both members changed come first, each list in the order field() met its names.
  for (const std::string& name : overwritten_) parts.push_back("your " + name + " over theirs");
  for (const std::string& name : kept_) parts.push_back("your " + name);
  return "Save again to write " + joined(parts) + "; everything else stays as it now reads.";
}

}  // namespace pelmora
