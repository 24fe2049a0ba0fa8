#include "platform/json/JsonText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pelmora {

namespace {

// Walks a document without building it and refuses it when it nests deeper than kMaxJsonDepth or
// when the tree it would build is out of all proportion to its text. A few megabytes of "[" or of
// "{}," would otherwise cost gigabytes once parsed; a real answer, made of records with a handful
// of fields, costs well under the budget. The costs are what the parsed tree allocates per node.
class ShapeCheck {
 public:
  using Number = Json::number_integer_t;
  using Unsigned = Json::number_unsigned_t;
  using Float = Json::number_float_t;
  using String = Json::string_t;

  explicit ShapeCheck(std::size_t textSize) : budget_(kJsonBudgetFactor * textSize + kJsonBudgetFloor) {}

  bool null() { return value(); }
  bool boolean(bool) { return value(); }
  bool number_integer(Number) { return value(); }
  bool number_unsigned(Unsigned) { return value(); }
  bool number_float(Float, const String&) { return value(); }
  bool string(String& text) { return value() && spend(kStringCost + heapText(text)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return value() && enter(true) && spend(kObjectCost); }
  bool key(String& name) { return spend(heapText(name)); }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return value() && enter(false) && spend(kArrayCost); }
  bool end_array() { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

 private:
  static constexpr std::size_t kSlotInArray = 32;   // the element, with the vector's spare room
  static constexpr std::size_t kSlotInObject = 96;  // the map node with its key and value
  static constexpr std::size_t kObjectCost = 64;
  static constexpr std::size_t kArrayCost = 32;
  static constexpr std::size_t kStringCost = 40;
  static constexpr std::size_t kShortText = 15;  // held inside the string itself

  static std::size_t heapText(const String& text) { return text.size() > kShortText ? text.size() + 24 : 0; }

  // Every value takes a slot in its container; which kind is known from the innermost one.
  bool value() { return spend(containers_.empty() ? 16 : containers_.back() ? kSlotInObject : kSlotInArray); }
  bool enter(bool isObject) {
    if (containers_.size() >= kMaxJsonDepth) return false;
    containers_.push_back(isObject);
    return true;
  }
  bool leave() {
    containers_.pop_back();
    return true;
  }
  bool spend(std::size_t bytes) {
    spent_ += bytes;
    return spent_ <= budget_;
  }

 private:
  std::size_t budget_;
  std::size_t spent_ = 0;
  std::vector<bool> containers_;  // true for an object
};

}  // namespace

Json parseJson(std::string_view text) {
  ShapeCheck check(text.size());
  if (!Json::sax_parse(text, &check, Json::input_format_t::json, true, /*ignore_comments=*/false)) throw JsonError();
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
