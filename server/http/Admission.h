#pragma once

#include "server/api/NetworkKey.h"
#include "server/api/NetworkShares.h"

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

namespace pelmora::server {

// What clients may make the service hold at once: connections and the bytes of bodies being read
// (sign-ins waiting for a password check have a queue of their own, SignInQueue, and answers made
// and not yet read a room of their own, AnswerRoom). A session asks before it takes any of them and holds a grant that
// gives it back when dropped. Each is shared between sources as well: a source, with the other
// sources of its network (see NetworkShares), holds at most its share of the connections and of the
// bytes of bodies being read, so one home never holds a pool that others need. A member's bodies
// (their token known to the service before they are read) take a share of their network's apart
// from anonymous ones, so that a flood without a token never keeps a household's writes out of
// its own home. Safe to use from any thread.
class Admission final {
 public:
  struct Limits {
    std::size_t connections = 1000;
    // Bodies being read (a chunked one counted at the most it may grow to), and a quarter of it
    // that only small bodies may take: a few large bodies never keep an ordinary request out.
    std::size_t bodyBytes = 32 << 20;
    std::size_t smallBodyReserve = 8 << 20;
    std::size_t smallBodyBytes = 64 * 1024;
    // What one source may hold of each; 0: an eighth of the body bytes, a quarter of the connections.
    std::size_t bodyShare = 0;
    std::size_t connectionShare = 0;
  };
  using Clock = std::chrono::steady_clock;

  enum class Kind { Connection, Body };
  // Whose a body is: a member's, whose token the service knows, or anyone's.
  enum class Standing { Anonymous, Member };

  // Something of one kind held for one session; given back when destroyed, reset or assigned over.
  // Each kind is a type of its own, so a grant never fits a slot held for another kind.
  template <Kind kind>
  class Grant final {
   public:
    Grant() = default;
    Grant(Grant&& other) noexcept { *this = std::move(other); }
    Grant& operator=(Grant&& other) noexcept {
      if (this == &other) return *this;
      reset();
      owner_ = std::exchange(other.owner_, nullptr);
      bytes_ = std::exchange(other.bytes_, 0);
      source_ = std::exchange(other.source_, std::nullopt);
      standing_ = other.standing_;
      until_ = other.until_;
      return *this;
    }
    ~Grant() { reset(); }
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t bytes() const { return bytes_; }
    // The source it is held for, or nothing where no share applies.
    const std::optional<NetworkKey>& source() const { return source_; }
    void reset() {
      if (!owner_) return;
      std::exchange(owner_, nullptr)->giveBack(*this);
      bytes_ = 0;
      source_.reset();
    }

   private:
    friend class Admission;
    Grant(Admission* owner, std::size_t bytes, std::optional<NetworkKey> source, Standing standing,
          Clock::time_point until)
        : owner_(owner), bytes_(bytes), source_(source), standing_(standing), until_(until) {}

    Admission* owner_ = nullptr;
    std::size_t bytes_ = 0;
    std::optional<NetworkKey> source_;
    Standing standing_ = Standing::Anonymous;
    Clock::time_point until_{};  // a body's: when it is read or its request is cut off
  };
  using ConnectionGrant = Grant<Kind::Connection>;
  using BodyGrant = Grant<Kind::Body>;

  explicit Admission(Limits limits);
  Admission(const Admission&) = delete;
  Admission& operator=(const Admission&) = delete;

  const Limits& limits() const { return limits_; }

  // Nothing at the connection cap, or when `source` holds its share (nothing: no share applies, as
  // for a trusted proxy, every client's peer).
  std::optional<ConnectionGrant> connection(const std::optional<NetworkKey>& source = std::nullopt);
  // The narrowest of `source`'s networks (itself included) that holds its share of the
  // connections, or nothing: only a connection within it makes room for one more of `source`'s.
  std::optional<NetworkKey> crowded(const NetworkKey& source) const;
  // A connection past the cap, held only while it is told that the service is busy: counted, so
  // that it is among those that make room for the next.
  ConnectionGrant connectionOverCap();
  // Room for a body of `bytes` of `source`'s while it is read and served, until `until` at the
  // latest (the request's deadline); nothing when bodies being read hold too much already, or
  // `source` its share (of members' or of anonymous bodies, as `standing` says).
  std::optional<BodyGrant> body(std::size_t bytes, const std::optional<NetworkKey>& source = std::nullopt,
                                Clock::time_point until = {}, Standing standing = Standing::Anonymous);
  // When a body of `source`'s refused now is sure to find the room that refused it, as a whole
  // number of seconds: its own bodies' deadlines when it holds its share, the first body to end
  // otherwise. At least a second.
  std::chrono::seconds bodyRetryAfter(std::size_t bytes, const NetworkKey& source,
                                      Standing standing = Standing::Anonymous) const;

  std::size_t connections() const;
  std::size_t bodyBytes() const;

 private:
  void giveBack(const ConnectionGrant& grant);
  void giveBack(const BodyGrant& grant);

  bool bodyFits(std::size_t bytes) const;  // with the lock held
  NetworkShares& bodyShares(Standing standing) {
    return standing == Standing::Member ? memberBodyShares_ : bodyShares_;
  }
  const NetworkShares& bodyShares(Standing standing) const {
    return standing == Standing::Member ? memberBodyShares_ : bodyShares_;
  }

  const Limits limits_;
  mutable std::mutex mutex_;
  std::size_t connections_ = 0;
  std::size_t bodyBytes_ = 0;
  NetworkShares connectionShares_;
  NetworkShares bodyShares_;        // anonymous bodies'
  NetworkShares memberBodyShares_;  // members'
  std::multiset<Clock::time_point> bodiesUntil_;
};

}  // namespace pelmora::server
