#pragma once

#include "server/api/Reply.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora::server {

// Reads a JSON request body strictly: anything but an object, or one nested deeper or holding
// more keys than any request does, is a 400; a missing key or a value of the wrong type a 422.
// Numbers must be finite.
// The body is read into a tree whose objects are sorted maps: the answers' insertion-ordered
// objects find a key by scanning, so one body of a hundred thousand keys would cost minutes of
// CPU to read, and the order of a request's keys means nothing here.
class RequestBody final {
 public:
  explicit RequestBody(const std::string& text);

  std::string text(const char* key) const;
  std::optional<std::string> optionalText(const char* key) const;
  double number(const char* key) const;
  std::optional<double> optionalNumber(const char* key) const;
  std::int64_t integer(const char* key) const;
  std::optional<std::int64_t> optionalInteger(const char* key) const;
  bool flag(const char* key) const;
  // The text under `key` when there is one, without refusing anything.
  std::optional<std::string> textIfPresent(const char* key) const;

 private:
  using Tree = nlohmann::json;

  const Tree* find(const char* key) const;

  Tree json_;
};

}  // namespace pelmora::server
