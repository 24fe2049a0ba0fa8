#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace pelmora::server {

// What clients may make the service hold at once: connections, the bytes of bodies being read and
// the bytes of answers made and not yet read (sign-ins waiting for a password check have a queue
// of their own, SignInQueue). A session asks before it takes any of them and holds a grant that
// gives it back when dropped. Safe to use from any thread.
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
  };

  enum class Kind { Connection, Body, Answer };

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
      return *this;
    }
    ~Grant() { reset(); }
    Grant(const Grant&) = delete;
    Grant& operator=(const Grant&) = delete;

    explicit operator bool() const { return owner_ != nullptr; }
    std::size_t bytes() const { return bytes_; }
    void reset() {
      if (!owner_) return;
      std::exchange(owner_, nullptr)->giveBack(*this);
      bytes_ = 0;
    }

   private:
    friend class Admission;
    Grant(Admission* owner, std::size_t bytes) : owner_(owner), bytes_(bytes) {}

    Admission* owner_ = nullptr;
    std::size_t bytes_ = 0;
  };
  using ConnectionGrant = Grant<Kind::Connection>;
  using BodyGrant = Grant<Kind::Body>;
  using AnswerGrant = Grant<Kind::Answer>;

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

  std::size_t connections() const;
  std::size_t bodyBytes() const;
  std::size_t answerBytes() const;

 private:
  void giveBack(const ConnectionGrant& grant);
  void giveBack(const BodyGrant& grant);
  void giveBack(const AnswerGrant& grant);

  const Limits limits_;
  mutable std::mutex mutex_;
  std::size_t connections_ = 0;
  std::size_t bodyBytes_ = 0;
  std::size_t answerBytes_ = 0;
};

}  // namespace pelmora::server
