#include "server/http/Admission.h"

#include <utility>

namespace pelmora::server {

Admission::Grant& Admission::Grant::operator=(Grant&& other) noexcept {
  if (this == &other) return *this;
  reset();
  owner_ = std::exchange(other.owner_, nullptr);
  kind_ = other.kind_;
  bytes_ = std::exchange(other.bytes_, 0);
  ticket_ = std::exchange(other.ticket_, 0);
  return *this;
}

void Admission::Grant::reset() {
  if (!owner_) return;
  owner_->giveBack(*this);
  owner_ = nullptr;
  bytes_ = 0;
  ticket_ = 0;
}

std::optional<Admission::Grant> Admission::connection() {
  std::lock_guard lock(mutex_);
  if (connections_ >= limits_.connections) return std::nullopt;
  ++connections_;
  return Grant(this, Kind::Connection, 0, 0);
}

Admission::Grant Admission::connectionOverCap() {
  std::lock_guard lock(mutex_);
  ++connections_;
  return Grant(this, Kind::Connection, 0, 0);
}

std::optional<Admission::Grant> Admission::body(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  std::size_t bound = limits_.bodyBytes;
  if (bytes > limits_.smallBodyBytes) bound -= std::min(bound, limits_.smallBodyReserve);
  if (bodyBytes_ + bytes > bound) return std::nullopt;
  bodyBytes_ += bytes;
  return Grant(this, Kind::Body, bytes, 0);
}

Admission::Grant Admission::answer(std::size_t bytes) {
  std::lock_guard lock(mutex_);
  answerBytes_ += bytes;
  return Grant(this, Kind::Answer, bytes, 0);
}

std::size_t Admission::answerExcess() const {
  std::lock_guard lock(mutex_);
  return answerBytes_ > limits_.answerBytes ? answerBytes_ - limits_.answerBytes : 0;
}

std::optional<Admission::Grant> Admission::queueSignIn() {
  std::lock_guard lock(mutex_);
  if (liveSignIns_.size() >= limits_.queuedSignIns || queuedSignIns_ >= 4 * limits_.queuedSignIns) return std::nullopt;
  std::uint64_t ticket = nextTicket_++;
  liveSignIns_.insert(ticket);
  ++queuedSignIns_;
  return Grant(this, Kind::SignIn, 0, ticket);
}

void Admission::abandonSignIn(std::uint64_t ticket) {
  std::lock_guard lock(mutex_);
  liveSignIns_.erase(ticket);
}

bool Admission::takeTurn(Grant& signIn) {
  bool live = false;
  {
    std::lock_guard lock(mutex_);
    live = liveSignIns_.count(signIn.ticket()) > 0;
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

void Admission::giveBack(const Grant& grant) {
  std::lock_guard lock(mutex_);
  switch (grant.kind_) {
    case Kind::Connection:
      --connections_;
      return;
    case Kind::Body:
      bodyBytes_ -= grant.bytes_;
      return;
    case Kind::Answer:
      answerBytes_ -= grant.bytes_;
      return;
    case Kind::SignIn:
      liveSignIns_.erase(grant.ticket_);
      --queuedSignIns_;
      return;
  }
}

}  // namespace pelmora::server
