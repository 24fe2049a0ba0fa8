#include "server/api/Bounds.h"

#include "server/api/WireText.h"

namespace pelmora::server {

std::string boundedText(std::string text, std::size_t limit, std::string_view field) {
  // A text of no more bytes than the limit holds no more characters either: only longer ones are counted.
  if (text.size() <= limit || codePoints(text) <= limit) return text;
  throw Refusal(422, "The " + std::string(field) + " can be at most " + std::to_string(limit) + " characters.");
}

void requireRoom(std::int64_t count, std::int64_t limit, std::string_view rows, std::string_view remedy) {
  if (count < limit) return;
  std::string text = "A household can keep at most " + std::to_string(limit) + " " + std::string(rows) + ".";
  if (!remedy.empty()) text.append(" ").append(remedy);
  throw Refusal(422, text);
}

}  // namespace pelmora::server
