/*
 * Gives e-mail addresses the forms accounts are looked up by, through ICU's NFKC case-fold
 * normaliser. isClean screens out ill-formed or invisible characters. forms trims what was sent
 * once, then derives the normalised key and the ASCII-lowercase legacy key from that trimmed text.
 * initialise fetches the normaliser at start, so missing tables fail there and not inside a
 * request.
 */
#include "server/api/EmailAddress.h"

#include "server/api/WireText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <stdexcept>

namespace pelmora::server {

namespace {

const icu::Normalizer2& normaliser() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* instance = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status) || !instance) throw std::runtime_error("the Unicode normalisation tables cannot be loaded");
  return *instance;
}

bool isInvisible(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
    case U_UNASSIGNED:
      return true;
    default:
      // Characters of visible categories still count as invisible when Unicode marks them
      // default-ignorable.
      return u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) != 0;
  }
}

}  // namespace

void EmailAddress::initialise() { normaliser(); }

bool EmailAddress::isClean(std::string_view address) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(address.data());
  const auto length = static_cast<std::int32_t>(address.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    // A negative c marks an ill-formed sequence, which fails as an invisible character does.
    if (c < 0 || isInvisible(c)) return false;
  }
  return true;
}

std::string EmailAddress::key(std::string_view address) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString normalised = normaliser().normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(address.data(), static_cast<std::int32_t>(address.size()))),
      status);
  if (U_FAILURE(status)) throw std::runtime_error("an e-mail address could not be normalised");
  std::string key;
  return normalised.toUTF8String(key);
}

std::string EmailAddress::legacyKey(std::string_view address) { return lowercase(std::string(address)); }

EmailAddress::Forms EmailAddress::forms(std::string_view sent) {
  // Both keys are derived from the trimmed text, so outer blanks never change which account is
  // found.
  Forms forms{trim(sent), {}, {}};
  forms.key = key(forms.typed);
  forms.legacyKey = legacyKey(forms.typed);
  return forms;
}

}  // namespace pelmora::server
