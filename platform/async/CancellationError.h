#pragma once

#include <string>
#include <utility>

namespace pelmora {

// Thrown into a task at its next suspension point once its job is cancelled.
// Deliberately not a std::exception: feature code that catches std::exception to show
// an error must never swallow a cancellation.
class CancellationError {
 public:
  CancellationError() = default;
  explicit CancellationError(std::string message) : message_(std::move(message)) {}
  virtual ~CancellationError() = default;

  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

}  // namespace pelmora
