#include "server/http/Admission.h"

#include <utility>

namespace pelmora::server {

std::optional<Admission::ConnectionGrant> Admission::connection() {
  std::lock_guard lock(mutex_);
  if (connections_ >= limits_.connections) return std::nullopt;
  ++connections_;
  return ConnectionGrant(this, 0);
}

Admission::ConnectionGrant Admission::connectionOverCap() {
  std::lock_guard lock(mutex_);
  ++connections_;
  return ConnectionGrant(this, 0);
}

std::optional<Admission::BodyGrant> Admission::body(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  std::size_t bound = limits_.bodyBytes;
  if (bytes > limits_.smallBodyBytes) bound -= std::min(bound, limits_.smallBodyReserve);
  if (bodyBytes_ + bytes > bound) return std::nullopt;
  bodyBytes_ += bytes;
  return BodyGrant(this, bytes);
}

std::size_t Admission::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

std::size_t Admission::bodyBytes() const {
  std::lock_guard lock(mutex_);
  return bodyBytes_;
}

void Admission::giveBack(const ConnectionGrant&) {
  std::lock_guard lock(mutex_);
  --connections_;
}

void Admission::giveBack(const BodyGrant& grant) {
  std::lock_guard lock(mutex_);
  bodyBytes_ -= grant.bytes();
}

}  // namespace pelmora::server
