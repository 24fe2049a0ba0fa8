#pragma once

#include <stdexcept>
#include <string>

namespace pelmora {

// The framework's misuse errors: a call made in a state that does not allow it, or an argument
// that breaks the tree's rules.
class IllegalStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class IllegalArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace pelmora
