#pragma once

#include "server/api/AnswerMemory.h"
#include "server/api/HouseholdStore.h"
#include "server/api/JsonText.h"
#include "server/api/Reply.h"
#include "server/api/WireIds.h"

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

// The same records written as text, byte for byte what toJson(record).dump() gives.
void writeJson(JsonText& json, const GroceryRecord& item);
void writeJson(JsonText& json, const EventRecord& event);
void writeJson(JsonText& json, const TransactionRecord& transaction);
void writeJson(JsonText& json, const PlaceRecord& place);
void writeJson(JsonText& json, const GeofenceRecord& event);
void writeJson(JsonText& json, const PositionRecord& position);

// A list answer written as text an item at a time, as the store reads them (see the list reads
// that take an EachRecord): the same text a tree of the whole list gives, but neither the records
// nor a tree of them are ever kept whole; each item goes straight onto the answer's text. A
// hundred thousand items as one tree take tens of megabytes, and a serving thread's first such
// answer pays for every page of them. The text counts toward the memory answers take while they
// are made (see AnswerMemory) as it grows.
class JsonListAnswer final {
 public:
  JsonListAnswer();
  JsonListAnswer(const JsonListAnswer&) = delete;
  JsonListAnswer& operator=(const JsonListAnswer&) = delete;

  template <class Record>
  void add(const Record& record) {
    if (text_.size() > 1) text_ += ',';
    writeJson(json_, record);
    counted();
  }
  // Hands each record the store reads to add().
  template <class Record>
  EachRecord<Record> adder() {
    return [this](const Record& record) { add(record); };
  }

  Reply reply() &&;

 private:
  // Counts the text's growth since it was last counted.
  void counted();

  std::string text_ = "[";
  JsonText json_{text_};
  std::size_t counted_ = 0;
};

template <class Record>
Reply jsonListReply(const std::vector<Record>& records) {
  JsonListAnswer answer;
  for (const Record& record : records) answer.add(record);
  return std::move(answer).reply();
}

}  // namespace pelmora::server
