/*
 * Serves per-table ids from in-memory blocks that start() opens above the file's counter and
 * forget() drops.
 */
#include "server/storage/IdBlocks.h"

#include <algorithm>

namespace pelmora::server {

std::optional<std::int64_t> IdBlocks::take(std::string_view table) {
  auto found = blocks_.find(table);
  // A block whose next has passed its end is used up.
  if (found == blocks_.end() || found->second.next > found->second.end) return std::nullopt;
  return found->second.next++;
}

IdBlocks::Started IdBlocks::start(std::string_view table, std::int64_t counter, std::int64_t highest) {
  std::int64_t first = std::max(counter, highest) + 1;
  // Counter 100, highest 120: first is 121, ids 122 to 184 stay for take(), and the counter moves
  // to 184.
  Block block{first + 1, first + kBlockSize - 1};
  auto found = blocks_.find(table);
  if (found == blocks_.end()) {
    blocks_.emplace(std::string(table), block);
  } else {
    found->second = block;
  }
  return {first, block.end};
}

void IdBlocks::forget(std::string_view table) {
  auto found = blocks_.find(table);
  if (found != blocks_.end()) blocks_.erase(found);
}

void IdBlocks::forget() { blocks_.clear(); }

}  // namespace pelmora::server
