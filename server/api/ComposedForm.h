#pragma once

#include <string>
#include <string_view>

namespace pelmora::server {

// Unicode's composed form (NFC) of well-formed UTF-8: one text typed with a letter and its accent
// as one character or as two gives the same bytes. Text that is not well-formed UTF-8 comes back
// as it is, since no form of it can be told apart from another.
std::string composedForm(std::string_view text);

// Loads the normalisation tables; throws std::runtime_error when they cannot be loaded.
void loadComposedForm();

}  // namespace pelmora::server
