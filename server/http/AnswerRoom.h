#pragma once

#include "server/api/NetworkKey.h"
#include "server/http/Party.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace pelmora::server {

// The memory answers take, from the moment one is begun (the rows read for it, the text made of
// them) until its client has read it, under one bound. Each answer has a holder: the client's
// network (see NetworkKey), and within it whose answer it is (a household, or a client without
// one); the network is weighed inside its home network, its /48, as one home may hold many /56s
// and many /64s. Past the bound, answers that are not being read go first: an answer going out whose client
// has taken none of it for `stall` is stalled, and of the stalled ones go those of whoever holds
// the most, whatever their size. Only when none is stalled do answers being read go, those of
// whoever holds the most: the home network holding the most, within it the network holding the
// most, within that the holder holding the most, and
// of its answers the one written longest ago, with its connection. An answer being made that needs
// more room takes it that way, from stalled answers or from another holder's; when its own holder
// holds the most it waits for room instead, a bounded time, and is woken when an answer may go.
// The answer begun first among those being made never waits, so the bound may be passed by that
// one answer. An answer being made while its maker holds a database read may wait only while
// its maker says so (await()'s `mayWait`, asked again whenever wake() is called): otherwise it is
// told to Wait, so that the maker lets go of the read before it waits. Safe to use from any
// thread.
class AnswerRoom final {
 public:
  using Clock = std::chrono::steady_clock;
  struct Holder {
    NetworkKey source;
    Party party;  // within the source

    friend bool operator==(const Holder&, const Holder&) = default;
  };
  // Closes the connection an answer goes out on; called without the room's lock held.
  using Drop = std::function<void(const void* connection)>;

  struct Timing {
    // How long an answer being made may wait for room.
    std::chrono::milliseconds makingWait{10'000};
    // An answer going out whose client takes nothing of it for this long is stalled.
    std::chrono::milliseconds stall{1'000};
    // The longest an answer may take to go out before its connection is cut off.
    std::chrono::milliseconds writeLimit{30'000};
  };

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

  enum class Taken {
    Granted,
    Wait,     // no room without waiting, and the caller may not wait here: await() it elsewhere
    Refused,  // no room came in time
  };

  AnswerRoom(std::size_t limitBytes, Timing timing, Drop drop, std::function<Clock::time_point()> now = {});
  AnswerRoom(const AnswerRoom&) = delete;
  AnswerRoom& operator=(const AnswerRoom&) = delete;

  std::size_t limitBytes() const { return limitBytes_; }

  // An answer begun for `holder` on `connection`, holding nothing yet.
  Answer begin(Holder holder, const void* connection);
  // Room for `bytes` more of an answer being made. Past the bound, answers go (see above) or, with
  // `mayWait`, the answer waits until `makingWait` from now; without it the answer is told to Wait.
  Taken take(Answer& answer, std::size_t bytes, bool mayWait = true);
  // Waits until `bytes` more fit for the answer and takes them: Refused when no room came by
  // `deadline`; Wait when it would have to wait while `mayWait` (asked with the room's lock held)
  // says it may not. Without `mayWait` it may always wait.
  Taken await(Answer& answer, std::size_t bytes, Clock::time_point deadline, const std::function<bool()>& mayWait = {});
  // Whoever waits for room asks its `mayWait` again.
  void wake();
  // The answer is made and holds `bytes`: always granted, as the work is done. Once it goes out
  // it may be dropped; nextToDrop() then makes room.
  void made(Answer& answer, std::size_t bytes);
  void goingOut(Answer& answer);
  // The answer is made again from the start (its making was stopped for room): it holds nothing.
  void remake(Answer& answer);
  // Its client has taken more of it: it is being read.
  void read(Answer& answer);
  // While the answers made hold more than the bound: the connection whose answer goes next, chosen
  // as above and marked as leaving. Nothing when there is none to drop.
  std::optional<const void*> nextToDrop();
  // When an answer refused room now may come back: once the first answer going out has left or is
  // cut off, at least a second.
  std::chrono::seconds retryAfter() const;

  std::size_t heldBytes() const;

 private:
  struct Entry {
    Holder holder;
    const void* connection = nullptr;
    std::size_t bytes = 0;
    bool making = true;    // not made yet
    bool out = false;      // going out, so it may be dropped
    bool leaving = false;  // chosen to be dropped, not given back yet
    Clock::time_point outAt{};
    Clock::time_point readAt{};  // when its client last took some of it
  };
  // What a holder holds, widest first: its home network's (its /48), its network's, its own.
  struct Weight {
    std::size_t home = 0;
    std::size_t network = 0;
    std::size_t party = 0;

    friend auto operator<=>(const Weight&, const Weight&) = default;
  };
  struct HolderHash {
    std::size_t operator()(const Holder& holder) const {
      return NetworkKeyHash{}(holder.source) * 31 + PartyHash{}(holder.party);
    }
  };

  Taken takeLocked(std::unique_lock<std::mutex>& lock, std::uint64_t id, std::size_t bytes,
                   std::optional<Clock::time_point> deadline, const std::function<bool()>& mayWait = {});
  // The entry to drop for room: a stalled one first, by who holds the most; else, by who holds
  // the most, one going out of a holder other than `spare`'s, when `spare` does not hold the most.
  // Only answers going out and not leaving are dropped. Called with the lock held.
  Entry* victim(const Holder* spare);
  bool stalled(const Entry& entry, Clock::time_point now) const {
    return entry.out && !entry.leaving && now - entry.readAt >= timing_.stall;
  }
  void release(std::uint64_t id);
  // Applies `change` to `entry` and keeps the totals below in step with it; with the lock held.
  template <class Change>
  void update(Entry& entry, Change change);
  std::uint64_t oldestMaking() const;  // with the lock held; 0 for none

  const std::size_t limitBytes_;
  const Timing timing_;
  const Drop drop_;
  const std::function<Clock::time_point()> now_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::map<std::uint64_t, Entry> entries_;  // oldest first
  std::uint64_t nextId_ = 1;
  // Totals of the entries' bytes, kept as they change: all of them, the ones made and not
  // leaving, and the ones leaving; and what each home network (/48), each network and each party
  // holds, leaving ones aside.
  std::size_t heldBytes_ = 0;
  std::size_t madeBytes_ = 0;
  std::size_t leavingBytes_ = 0;
  std::unordered_map<NetworkKey, std::size_t, NetworkKeyHash> byHome_;
  std::unordered_map<NetworkKey, std::size_t, NetworkKeyHash> bySource_;
  std::unordered_map<Holder, std::size_t, HolderHash> byParty_;
};

}  // namespace pelmora::server
