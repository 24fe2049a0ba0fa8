#pragma once

#include "server/api/AnswerMemory.h"
#include "server/api/HouseholdStore.h"
#include "server/api/Reply.h"
#include "server/api/WireIds.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelmora::server {

// The records as the answers carry them.
Json toJson(const GroceryRecord& item);
Json toJson(const EventRecord& event);
Json toJson(const TransactionRecord& transaction);
Json toJson(const PlaceRecord& place);
Json toJson(const GeofenceRecord& event);
Json toJson(const PositionRecord& position);
Json tokenJson(const TokenPair& pair);

// A list answer written as text a few hundred items at a time: the same text a tree of the whole
// list gives, but only a small tree lives at a time. A hundred thousand items as one tree take
// tens of megabytes, and a serving thread's first such answer pays for every page of them. The
// text counts toward the memory answers take while they are made (see AnswerMemory) as it grows.
template <class Record>
Reply jsonListReply(const std::vector<Record>& records) {
  constexpr std::size_t kChunk = 256;
  std::string text = "[";
  text.reserve(80 * records.size() + 2);
  std::size_t counted = text.capacity();
  AnswerMemory::taken(counted);
  for (std::size_t start = 0; start < records.size(); start += kChunk) {
    const std::size_t end = std::min(records.size(), start + kChunk);
    Json chunk = Json::array();
    for (std::size_t i = start; i < end; ++i) chunk.push_back(toJson(records[i]));
    std::string part = chunk.dump();
    if (start > 0) text += ',';
    text.append(part, 1, part.size() - 2);  // without the chunk's own brackets
    if (text.capacity() > counted) {
      AnswerMemory::taken(text.capacity() - counted);
      counted = text.capacity();
    }
  }
  text += ']';
  Reply reply{200, std::nullopt, {}};
  reply.text = std::move(text);
  return reply;
}

}  // namespace pelmora::server
