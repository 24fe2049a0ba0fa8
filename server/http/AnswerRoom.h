#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pelmora::server {

// The memory answers take, from the moment one is begun (the rows read for it, the text made of
// them) until its client has read it, under one bound. Each answer has a holder: the client's
// source, and within it whose answer it is (a household, or a client without one). Past the
// bound, answers go from whoever holds the most: the source holding the most, within it the
// holder holding the most, and of its answers the one written longest ago, with its connection.
// An answer being made that needs more room takes it that way from another holder, or waits for
// its own holder's answers to be read, a bounded time; nobody else's answer makes way for a
// holder that already holds the most. The answer begun first among those being made never waits,
// so the bound may be passed by that one answer. Safe to use from any thread.
class AnswerRoom final {
 public:
  struct Holder {
    std::string source;
    std::string party;
  };
  // Closes the connection an answer goes out on; called without the room's lock held.
  using Drop = std::function<void(const void* connection)>;

  // The bytes of one answer while it is made and until it is read; given back when destroyed.
  class Answer final {
   public:
    Answer() = default;
    Answer(Answer&& other) noexcept { *this = std::move(other); }
    Answer& operator=(Answer&& other) noexcept;
    ~Answer() { reset(); }
    Answer(const Answer&) = delete;
    Answer& operator=(const Answer&) = delete;

    explicit operator bool() const { return room_ != nullptr; }
    void reset();

   private:
    friend class AnswerRoom;
    Answer(AnswerRoom* room, std::uint64_t id) : room_(room), id_(id) {}

    AnswerRoom* room_ = nullptr;
    std::uint64_t id_ = 0;
  };

  AnswerRoom(std::size_t limitBytes, std::chrono::milliseconds makingWait, Drop drop)
      : limitBytes_(limitBytes), makingWait_(makingWait), drop_(std::move(drop)) {}
  AnswerRoom(const AnswerRoom&) = delete;
  AnswerRoom& operator=(const AnswerRoom&) = delete;

  std::size_t limitBytes() const { return limitBytes_; }

  // An answer begun for `holder` on `connection`, holding nothing yet.
  Answer begin(Holder holder, const void* connection);
  // Room for `bytes` more of an answer being made. Past the bound, another holder's answers go
  // (see above) or the answer waits; false when no room came in time.
  bool take(Answer& answer, std::size_t bytes);
  // The answer is made and holds `bytes`: always granted, as the work is done. Once it goes out
  // it may be dropped; nextToDrop() then makes room.
  void made(Answer& answer, std::size_t bytes);
  void goingOut(Answer& answer);
  // While the answers made hold more than the bound: the connection whose answer goes next, chosen
  // as above and marked as leaving. Nothing when there is none to drop.
  std::optional<const void*> nextToDrop();

  std::size_t heldBytes() const;

 private:
  struct Entry {
    Holder holder;
    const void* connection = nullptr;
    std::size_t bytes = 0;
    bool making = true;    // not made yet
    bool out = false;      // going out, so it may be dropped
    bool leaving = false;  // chosen to be dropped, not given back yet
  };

  // The entry to drop for room, by who holds the most; only answers going out and not leaving
  // are dropped, and none of `spare`'s holder. Called with the lock held.
  Entry* heaviest(const Holder* spare);
  void release(std::uint64_t id);
  // Applies `change` to `entry` and keeps the totals below in step with it; with the lock held.
  template <class Change>
  void update(Entry& entry, Change change);
  std::uint64_t oldestMaking() const;  // with the lock held; 0 for none

  const std::size_t limitBytes_;
  const std::chrono::milliseconds makingWait_;
  const Drop drop_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::uint64_t, Entry> entries_;  // oldest first
  std::uint64_t nextId_ = 1;
  // Totals of the entries' bytes, kept as they change: all of them, the ones made and not
  // leaving, and the ones leaving.
  std::size_t heldBytes_ = 0;
  std::size_t madeBytes_ = 0;
  std::size_t leavingBytes_ = 0;
};

}  // namespace pelmora::server
