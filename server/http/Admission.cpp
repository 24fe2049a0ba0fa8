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

Admission::AnswerGrant Admission::answer(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  answerBytes_ += bytes;
  return AnswerGrant(this, bytes);
}

std::size_t Admission::answerExcess() const {
  std::lock_guard lock(mutex_);
  return answerBytes_ > limits_.answerBytes ? answerBytes_ - limits_.answerBytes : 0;
}

std::size_t Admission::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

std::size_t Admission::bodyBytes() const {
  std::lock_guard lock(mutex_);
  return bodyBytes_;
}

std::size_t Admission::answerBytes() const {
  std::lock_guard lock(mutex_);
  return answerBytes_;
}

void Admission::giveBack(const ConnectionGrant&) {
  std::lock_guard lock(mutex_);
  --connections_;
}

void Admission::giveBack(const BodyGrant& grant) {
  std::lock_guard lock(mutex_);
  bodyBytes_ -= grant.bytes();
}

void Admission::giveBack(const AnswerGrant& grant) {
  std::lock_guard lock(mutex_);
  answerBytes_ -= grant.bytes();
}

}  // namespace pelmora::server
