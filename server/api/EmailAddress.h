#pragma once

#include <string>
#include <string_view>

namespace pelmora::server {

// E-mail addresses as accounts are known by. Two addresses that read alike to a person are one
// account: they compare in one normalised form, compatibility-decomposed and case-folded, so
// full-width letters or another script's case make no second account.
class EmailAddress final {
 public:
  // An address as a request sent it, trimmed once, with the two forms accounts are found under,
  // each worked out once.
  struct Forms {
    std::string typed;
    std::string key;
    std::string legacyKey;
  };

  // Throws std::runtime_error when the Unicode tables cannot be loaded; the service calls it at
  // start so that no request meets that first.
  static void initialise();

  // True for well-formed UTF-8 without control, format (zero-width, direction marks), space
  // (no-break space included), private-use, unassigned or otherwise invisible characters.
  static bool isClean(std::string_view address);
  // The normalised form of a clean address, the one accounts are stored and found under.
  static std::string key(std::string_view address);
  // The form that accounts made before normalisation were stored under: ASCII letters in lower
  // case, nothing else changed.
  static std::string legacyKey(std::string_view address);
  // `sent` trimmed, and its forms. Linear in its length; the caller bounds that first.
  static Forms forms(std::string_view sent);
};

}  // namespace pelmora::server
