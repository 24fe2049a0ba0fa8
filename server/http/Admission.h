#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <utility>

namespace pelmora::server {

// What clients may make the service hold at once: connections, the bytes of bodies being read,
// the bytes of answers made and not yet read, and sign-ins waiting for a password check. A
// session asks before it takes any of them and holds a grant that gives it back when dropped.
// Safe to use from any thread.
class Admission final {
 public:
  struct Limits {
    std::size_t connections = 1000;
    // Bodies being read (a chunked one counted at the most it may grow to), and a quarter of it
    // that only small bodies may take: a few large bodies never keep an ordinary request out.
    std::size_t bodyBytes = 32 << 20;
    std::size_t smallBodyReserve = 8 << 20;
    std::size_t smallBodyBytes = 64 * 1024;
    // Answers made and not yet read by their clients: past it the one that has waited longest is
    // dropped with its connection, so clients that never read cost memory up to here.
    std::size_t answerBytes = 64 << 20;
    // Sign-ins waiting whose clients are still there; past four times as many the queue is full
    // regardless, as each holds its request until its turn.
    std::size_t queuedSignIns = 16;
  };

  enum class Kind { Connection, Body, Answer, SignIn };
  // Sign-ins from a source their account has signed in from queue apart from the rest, with a
  // bound of their own, so that a flood of strangers never fills the queue they wait in.
  enum class Lane { Others = 0, Known = 1 };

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
      ticket_ = std::exchange(other.ticket_, 0);
      return *this;
    }
    ~Grant() { reset(); }
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t bytes() const { return bytes_; }
    std::uint64_t ticket() const { return ticket_; }
    void reset() {
      if (!owner_) return;
      std::exchange(owner_, nullptr)->giveBack(*this);
      bytes_ = 0;
      ticket_ = 0;
    }

   private:
    friend class Admission;
    Grant(Admission* owner, std::size_t bytes, std::uint64_t ticket) : owner_(owner), bytes_(bytes), ticket_(ticket) {}

    Admission* owner_ = nullptr;
    std::size_t bytes_ = 0;
    std::uint64_t ticket_ = 0;
  };
  using ConnectionGrant = Grant<Kind::Connection>;
  using BodyGrant = Grant<Kind::Body>;
  using AnswerGrant = Grant<Kind::Answer>;
  using SignInGrant = Grant<Kind::SignIn>;

  explicit Admission(Limits limits) : limits_(limits) {}
  Admission(const Admission&) = delete;
  Admission& operator=(const Admission&) = delete;

  const Limits& limits() const { return limits_; }

  // Nothing at the connection cap.
  std::optional<ConnectionGrant> connection();
  // A connection past the cap, held only while it is told that the service is busy: counted, so
  // that it is among those that make room for the next.
  ConnectionGrant connectionOverCap();
  // Room for a body of `bytes` while it is read and served; nothing when bodies being read hold
  // too much already.
  std::optional<BodyGrant> body(std::size_t bytes);
  // An answer of `bytes` that has been made: always granted, as the work is done; answerExcess()
  // then tells how much the unread ones hold beyond their bound.
  AnswerGrant answer(std::size_t bytes);
  std::size_t answerExcess() const;
  // A place in a lane of the sign-in queue, or nothing when it is full.
  std::optional<SignInGrant> queueSignIn(Lane lane = Lane::Others);
  // The client of a queued sign-in has gone: it no longer keeps another out.
  void abandonSignIn(std::uint64_t ticket);
  // The sign-in's turn has come: leaves the queue, and false when its client has gone.
  bool takeTurn(SignInGrant& signIn);

  std::size_t connections() const;
  std::size_t bodyBytes() const;
  std::size_t answerBytes() const;

 private:
  void giveBack(const ConnectionGrant& grant);
  void giveBack(const BodyGrant& grant);
  void giveBack(const AnswerGrant& grant);
  void giveBack(const SignInGrant& grant);

  const Limits limits_;
  mutable std::mutex mutex_;
  std::size_t connections_ = 0;
  std::size_t bodyBytes_ = 0;
  std::size_t answerBytes_ = 0;
  std::uint64_t nextTicket_ = 1;
  // Per lane; a ticket's lowest bit is its lane.
  std::unordered_set<std::uint64_t> liveSignIns_[2];
  std::size_t queuedSignIns_[2] = {0, 0};  // abandoned ones included
};

}  // namespace pelmora::server
