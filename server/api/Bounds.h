#pragma once

#include "server/api/Reply.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora::server {

// What one household may keep. Texts are counted in characters (code points, up to four bytes
// each). A household filled to every bound with the longest texts, every character four bytes,
// takes below 64 MiB of the file, pages and all, so no account can fill the disk that every
// household writes to, however fast it writes.
namespace bounds {

inline constexpr std::size_t kPersonName = 100;
// Sign-in and sign-up take an address and a password of at most these many bytes as sent, before
// anything else is done with them, so that no text a stranger sends costs more than a bounded,
// linear amount of work.
inline constexpr std::size_t kEmailBytes = 254;
inline constexpr std::size_t kPasswordBytes = 1024;
inline constexpr std::size_t kHouseholdName = 100;
inline constexpr std::size_t kGroceryName = 200;
inline constexpr std::size_t kGroceryQuantity = 100;
inline constexpr std::size_t kEventTitle = 200;
inline constexpr std::size_t kEventNotes = 500;
inline constexpr std::size_t kTransactionCategory = 50;
inline constexpr std::size_t kTransactionMerchant = 80;
inline constexpr std::size_t kTransactionNote = 150;
inline constexpr std::size_t kPlaceName = 200;
inline constexpr std::size_t kPlaceAddress = 500;

inline constexpr std::int64_t kGroceries = 1000;
inline constexpr std::int64_t kEvents = 5000;
inline constexpr std::int64_t kTransactions = 20000;
// Few enough that every position upload, which weighs each place, stays cheap.
inline constexpr std::int64_t kPlaces = 1000;

}  // namespace bounds

// `text` when it holds at most `limit` characters; otherwise a 422 that names the field ("the
// item's name") in words a person reads.
std::string boundedText(std::string text, std::size_t limit, std::string_view field);

// Refuses one more row of a kind the household already keeps `count` of, with a text that says
// what to do, when anything can be done ("A household can keep at most 1000 places. Delete one you
// no longer need to add another.").
void requireRoom(std::int64_t count, std::int64_t limit, std::string_view rows, std::string_view remedy);

}  // namespace pelmora::server
