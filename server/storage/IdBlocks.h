#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelmora::server {

// The ids of the tables whose counters the data file keeps (id_counters), handed out a block at a
// time. The transaction that starts a block moves the file's counter to the block's end, and the
// rest of the block is taken from memory: most inserts then neither read nor write the counters.
// Ids that a restart leaves unused in a block are never used, so none is ever given twice. A block
// is forgotten when the transaction that may have started it is rolled back, and when a row that
// another program numbered by itself holds one of its ids; the next id then starts a block above
// the file's counter and every id in use. Shared by every connection to one file, and used only by
// its one writer, under the service's write lock: the transaction a block starts in is the one
// whose rollback forgets it, so no second writer may ever take from a block between the two.
class IdBlocks final {
 public:
  static constexpr std::int64_t kBlockSize = 64;

  struct Started {
    std::int64_t id = 0;
    // What the caller sets the file's counter to, in the transaction it inserts the row in.
    std::int64_t counterTo = 0;
  };

  // The next id of `table` from its block; nothing when it has none to take from (none yet, used
  // up or forgotten), and the caller starts one.
  std::optional<std::int64_t> take(std::string_view table);
  // Starts a block of `table` above its counter in the file and its highest id in use, as the
  // caller's write transaction reads them, and takes the block's first id.
  Started start(std::string_view table, std::int64_t counter, std::int64_t highest);
  // Forgets the block of `table`, or of every table.
  void forget(std::string_view table);
  void forget();

 private:
  struct Block {
    std::int64_t next = 0;
    std::int64_t end = 0;
  };

  std::map<std::string, Block, std::less<>> blocks_;
};

}  // namespace pelmora::server
