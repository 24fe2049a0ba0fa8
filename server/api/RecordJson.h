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

// A list answer written as text an item at a time: the same text a tree of the whole list gives,
// but only one item's tree lives at a time, and each is written straight onto the answer's text,
// never into a text of its own first. A hundred thousand items as one tree take tens of megabytes,
// and a serving thread's first such answer pays for every page of them. The text counts toward the
// memory answers take while they are made (see AnswerMemory) as it grows.
template <class Record>
Reply jsonListReply(const std::vector<Record>& records) {
  std::string text = "[";
  text.reserve(80 * records.size() + 2);
  std::size_t counted = text.capacity();
  AnswerMemory::taken(counted);
  nlohmann::detail::serializer<Json> writer(nlohmann::detail::output_adapter<char>(text), ' ');
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i > 0) text += ',';
    writer.dump(toJson(records[i]), false, false, 0);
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
