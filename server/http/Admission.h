#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <utility>

namespace pelmora::server {

// What clients may make the service hold at once: connections and the bytes of bodies being read
// (sign-ins waiting for a password check have a queue of their own, SignInQueue, and answers made
// and not yet read a room of their own, AnswerRoom). A session asks before it takes any of them and holds a grant that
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
  };

  enum class Kind { Connection, Body };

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

  std::size_t connections() const;
  std::size_t bodyBytes() const;

 private:
  void giveBack(const ConnectionGrant& grant);
  void giveBack(const BodyGrant& grant);

  const Limits limits_;
  mutable std::mutex mutex_;
  std::size_t connections_ = 0;
  std::size_t bodyBytes_ = 0;
};

}  // namespace pelmora::server
