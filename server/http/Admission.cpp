#include "server/http/Admission.h"

#include <utility>

namespace pelmora::server {

std::optional<Admission::ConnectionGrant> Admission::connection() {
  std::lock_guard lock(mutex_);
  if (connections_ >= limits_.connections) return std::nullopt;
  ++connections_;
  return ConnectionGrant(this, 0, 0);
}

Admission::ConnectionGrant Admission::connectionOverCap() {
  std::lock_guard lock(mutex_);
  ++connections_;
  return ConnectionGrant(this, 0, 0);
}

std::optional<Admission::BodyGrant> Admission::body(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  std::size_t bound = limits_.bodyBytes;
  if (bytes > limits_.smallBodyBytes) bound -= std::min(bound, limits_.smallBodyReserve);
  if (bodyBytes_ + bytes > bound) return std::nullopt;
  bodyBytes_ += bytes;
  return BodyGrant(this, bytes, 0);
}

Admission::AnswerGrant Admission::answer(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  answerBytes_ += bytes;
  return AnswerGrant(this, bytes, 0);
}

std::size_t Admission::answerExcess() const {
  std::lock_guard lock(mutex_);
  return answerBytes_ > limits_.answerBytes ? answerBytes_ - limits_.answerBytes : 0;
}

std::optional<Admission::SignInGrant> Admission::queueSignIn(Lane lane) {
  std::lock_guard lock(mutex_);
  const auto at = static_cast<std::size_t>(lane);
  if (liveSignIns_[at].size() >= limits_.queuedSignIns || queuedSignIns_[at] >= 4 * limits_.queuedSignIns)
    return std::nullopt;
  std::uint64_t ticket = (nextTicket_++ << 1) | at;
  liveSignIns_[at].insert(ticket);
  ++queuedSignIns_[at];
  return SignInGrant(this, 0, ticket);
}

void Admission::abandonSignIn(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  liveSignIns_[ticket & 1].erase(ticket);
}

bool Admission::takeTurn(SignInGrant& signIn) {
  bool live = false;
  {
    std::lock_guard lock(mutex_);
    live = liveSignIns_[signIn.ticket() & 1].count(signIn.ticket()) > 0;
  }
  signIn.reset();
  return live;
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

void Admission::giveBack(const SignInGrant& grant) {
  std::lock_guard lock(mutex_);
  liveSignIns_[grant.ticket() & 1].erase(grant.ticket());
  --queuedSignIns_[grant.ticket() & 1];
}

}  // namespace pelmora::server
