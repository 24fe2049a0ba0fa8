#include "platform/json/JsonText.h"

namespace pelmora {

Json parseJson(std::string_view text) {
  try {
    return Json::parse(text, nullptr, true, /*ignore_comments=*/false);
  } catch (const nlohmann::json::exception&) {
    // The parser's own message quotes the offending text; it must not travel any further.
    throw JsonError();
  }
}

std::string dumpJson(const OrderedJson& json) {
  // A text that is not valid UTF-8 is sent with replacement characters rather than failing the
  // request; text typed in the desktop shell is always valid.
  return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace pelmora
