/*
 * Turns well-formed UTF-8 into its composed form (NFC) through ICU's shared NFC normaliser. Text
 * that ICU's 32-bit lengths cannot hold, or that is ill-formed, passes through unchanged.
 * loadComposedForm fetches the normaliser early, so a missing table fails at start rather than
 * inside a request.
 */
#include "server/api/ComposedForm.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pelmora::server {

namespace {

const icu::Normalizer2& composer() {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status) || !instance) throw std::runtime_error("the Unicode normalisation tables cannot be loaded");
  return *instance;
}

bool wellFormed(std::string_view text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    // U8_NEXT sets c to a negative value on an ill-formed or truncated sequence.
    if (c < 0) return false;
  }
  return true;
}

}  // namespace

void loadComposedForm() { composer(); }

std::string composedForm(std::string_view text) {
  // Beyond ICU's 32-bit lengths, or not UTF-8: the bytes as they are.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) || !wellFormed(text))
    return std::string(text);
  const icu::Normalizer2& nfc = composer();
  icu::UnicodeString wide =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  // The quick check returns the input untouched when it is already composed, so no converted copy
  // is built for it.
  if (nfc.isNormalized(wide, status) && U_SUCCESS(status)) return std::string(text);
  // ICU calls do nothing when the status they are given already holds a failure, so it is cleared
  // before normalize.
  status = U_ZERO_ERROR;
  icu::UnicodeString composed = nfc.normalize(wide, status);
  if (U_FAILURE(status)) throw std::runtime_error("a text could not be normalised");
  std::string bytes;
  // For example, "e" followed by U+0301 comes back as the single character U+00E9.
  return composed.toUTF8String(bytes);
}

}  // namespace pelmora::server
