/*
 * Hands out each table's ids from a block kept in memory under one lock, and reports the counter
 * value to store whenever a new block opens.
 */
#include "server/api/IdBlocks.h"

#include <algorithm>

namespace pelmora::server {

IdBlocks::Taken IdBlocks::take(std::string_view table, std::int64_t counter, std::int64_t highest) {
  std::lock_guard lock(mutex_);
  auto found = blocks_.find(table);
  if (found == blocks_.end()) found = blocks_.emplace(std::string(table), Block{}).first;
  Block& block = found->second;
  // A restart sets end to the counter, below next, so the step below opens a block: counter 100,
  // highest 90 gives id 101 and counterTo 164.
  if (block.end != counter || block.next <= highest) block = {std::max(counter, highest) + 1, counter};
  Taken taken;
  if (block.next > block.end) {
    block.end = block.next + kBlockSize - 1;
    taken.counterTo = block.end;
  }
  taken.id = block.next++;
  return taken;
}

}  // namespace pelmora::server
