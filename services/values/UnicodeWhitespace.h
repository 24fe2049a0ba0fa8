#pragma once

#include <string>
#include <string_view>

namespace pelmora {

// `text` (UTF-8) without the white space at either end: ASCII blanks and line breaks and every other
// character with the Unicode White_Space property (no-break space, ideographic space, ...). Inner
// white space stays; bytes that are not valid UTF-8 count as text.
std::string trimWhitespace(std::string_view text);

// True when `text` is empty or holds only white space as above.
bool isBlank(std::string_view text);

}  // namespace pelmora
