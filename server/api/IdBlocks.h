#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// The ids of the tables whose counters the data file keeps (id_counters), handed out a block at a
// time. The transaction that takes a block's first id moves the file's counter to the block's end,
// and the rest of the block is taken from memory: most inserts then write no page of the counters.
// Ids that a restart leaves unused in a block are never used, so none is ever given twice. A
// counter that is not where this left it (the transaction that moved it was rolled back, or another
// program moved it), or a row another program inserted at or past the block's next id, starts a
// new block above both. Shared by every connection to one file; safe from any thread.
class IdBlocks final {
 public:
  static constexpr std::int64_t kBlockSize = 64;

  struct Taken {
    std::int64_t id = 0;
    // What the caller sets the file's counter to, in the transaction it inserts the row in.
    std::optional<std::int64_t> counterTo;
  };

  // The next id of `table`, whose counter the caller's write transaction reads as `counter` and
  // whose highest id in use as `highest`.
  Taken take(std::string_view table, std::int64_t counter, std::int64_t highest);

 private:
  struct Block {
    std::int64_t next = 0;
    std::int64_t end = -1;  // where this set the file's counter; no counter is ever below zero
  };

  std::mutex mutex_;
  std::map<std::string, Block, std::less<>> blocks_;
};

}  // namespace pelmora::server
