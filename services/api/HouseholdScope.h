#pragma once

#include "platform/async/StateStream.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pelmora {

// The household a signed-in program's screens were read from, shared by all of its clients. Every
// request names it, so that the service refuses a change meant for a household the member no
// longer belongs to instead of storing it in the one they are in now. An answer that shows the
// member elsewhere never moves the screens silently: the requests go on naming the old household
// (and being refused) until the screens are built anew for the one the member is in now.
// Thread-safe.
class HouseholdScope final {
 public:
  enum class State {
    Current,  // the screens show the member's household, as far as any answer said
    Stale,    // a change was refused: the page that sent it says why and keeps what was typed
    Moved,    // a read showed the member elsewhere: the screens are built anew now
  };

  // A household as an answer about it showed it; `members` 0 when the answer did not count them.
  struct Seen {
    std::string name;
    int members = 0;
  };
  // What the screens were built anew after (see moveOn): the household they showed and the one the
  // member is in now, each as the last answer about it showed it; nothing where none did.
  struct Move {
    std::optional<Seen> left;
    std::optional<Seen> now;
  };

  // The household's id as the service names it; empty until one was read.
  std::string named() const;
  // An answer showed the member in `id`: the household shown from now on when none is yet, the
  // member moved under the screens when it is another. `seen` is what the answer told of it.
  void sawMember(const std::string& id, std::optional<Seen> seen = std::nullopt);
  // The service refused a request because the member no longer belongs to the household it
  // named: a change (Stale) or a read (Moved).
  void sawRefusal(bool reading);
  // The member moved to `id` from this program (joined, left): the screens follow on purpose.
  void choose(const std::string& id);
  // The screens are built anew: they show the household the member was last seen in, or the next
  // one read when no answer said. The move is kept for the new screens to tell (takeMove).
  void moveOn();
  // The move the screens were last built anew after, once: the new screens say what happened.
  std::optional<Move> takeMove();
  // The screens close (signed out): the next household read is the one they show.
  void reset();
  StateView<State> state() const { return state_.view(); }

 private:
  mutable std::mutex mutex_;
  std::string named_;
  std::string latest_;                // the member's household as the last answer showed it
  std::map<std::string, Seen> seen_;  // by id, the households answers told of
  std::optional<Move> move_;
  StateStream<State> state_{State::Current};
};

}  // namespace pelmora
