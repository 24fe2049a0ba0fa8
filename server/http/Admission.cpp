/*
 * Tracks held connections and body bytes against pool caps and per-network shares, all under one
 * mutex. Each request checks the pool, then the source's share, and commits both only once both
 * fit; a grant's giveBack undoes exactly what was added.
 */
#include "server/http/Admission.h"

#include <algorithm>
#include <utility>

namespace pelmora::server {

namespace {

// A share of 0 falls back to a fraction of the pool, never below 1: 1000 connections / 4 gives
// 250, and 2 / 4 gives 1.
std::size_t orDefault(std::size_t share, std::size_t pool, std::size_t part) {
  return share > 0 ? share : std::max<std::size_t>(pool / part, 1);
}

}  // namespace

// memberBodyShares_ takes the anonymous share size, so bodyShares_ must be declared, and so built,
// before it.
Admission::Admission(Limits limits)
    : limits_(limits),
      connectionShares_(orDefault(limits.connectionShare, limits.connections, 4)),
      bodyShares_(orDefault(limits.bodyShare, limits.bodyBytes, 8)),
      memberBodyShares_(bodyShares_.share()) {}

std::optional<Admission::ConnectionGrant> Admission::connection(const std::optional<NetworkKey>& source) {
  std::lock_guard lock(mutex_);
  if (connections_ >= limits_.connections) return std::nullopt;
  if (source && !connectionShares_.fits(*source, 1)) return std::nullopt;
  ++connections_;
  if (source) connectionShares_.add(*source, 1);
  return ConnectionGrant(this, 0, source, Standing::Anonymous, {});
}

std::optional<NetworkKey> Admission::crowded(const NetworkKey& source) const {
  std::lock_guard lock(mutex_);
  return connectionShares_.crowded(source, 1);
}

Admission::ConnectionGrant Admission::connectionOverCap() {
  std::lock_guard lock(mutex_);
  ++connections_;
  // Counted past the cap and without a source, so no share is touched and connections_ may exceed
  // the limit.
  return ConnectionGrant(this, 0, std::nullopt, Standing::Anonymous, {});
}

bool Admission::bodyFits(std::size_t bytes) const {
  std::size_t bound = limits_.bodyBytes;
  // A body over smallBodyBytes may not use the reserve; min keeps the subtraction from wrapping.
  // With the defaults, a 100 KiB body fits only while the total stays within 24 MiB.
  if (bytes > limits_.smallBodyBytes) bound -= std::min(bound, limits_.smallBodyReserve);
  return bodyBytes_ + bytes <= bound;
}

std::optional<Admission::BodyGrant> Admission::body(std::size_t bytes, const std::optional<NetworkKey>& source,
                                                    Clock::time_point until, Standing standing) {
  std::lock_guard lock(mutex_);
  if (!bodyFits(bytes)) return std::nullopt;
  NetworkShares& shares = bodyShares(standing);
  if (source && !shares.fits(*source, bytes)) return std::nullopt;
  bodyBytes_ += bytes;
  if (source) shares.add(*source, bytes);
  // Records the deadline so that bodyRetryAfter can tell when this body's room is free at the
  // latest.
  bodiesUntil_.insert(until);
  return BodyGrant(this, bytes, source, standing, until);
}

std::chrono::seconds Admission::bodyRetryAfter(std::size_t bytes, const NetworkKey& source, Standing standing) const {
  std::lock_guard lock(mutex_);
  auto now = Clock::now();
  Clock::time_point when = now;
  if (!bodiesUntil_.empty()) {
    // Every body held now is read or cut off by its deadline: past the last one the source's own
    // share is free; the pool has room once the first goes, or at the latest once all have.
    when = !bodyShares(standing).fits(source, bytes) || bytes > limits_.smallBodyBytes ? *bodiesUntil_.rbegin()
                                                                                       : *bodiesUntil_.begin();
  }
  // Rounds up to whole seconds and never answers under one, even past a deadline: 1.2 s left gives
  // 2.
  return std::max(std::chrono::seconds(1), std::chrono::ceil<std::chrono::seconds>(when - now));
}

std::size_t Admission::connections() const {
  std::lock_guard lock(mutex_);
  return connections_;
}

std::size_t Admission::bodyBytes() const {
  std::lock_guard lock(mutex_);
  return bodyBytes_;
}

void Admission::giveBack(const ConnectionGrant& grant) {
  std::lock_guard lock(mutex_);
  --connections_;
  if (grant.source_) connectionShares_.remove(*grant.source_, 1);
}

void Admission::giveBack(const BodyGrant& grant) {
  std::lock_guard lock(mutex_);
  bodyBytes_ -= grant.bytes();
  if (grant.source_) bodyShares(grant.standing_).remove(*grant.source_, grant.bytes());
  // Erases one deadline only, since other bodies may share the same time point.
  if (auto found = bodiesUntil_.find(grant.until_); found != bodiesUntil_.end()) bodiesUntil_.erase(found);
}

}  // namespace pelmora::server
