#include "server/http/HashQueue.h"

#include <utility>

namespace pelmora::server {

void HashQueue::push(bool known, const std::string& source, std::function<void()> work) {
  std::lock_guard lock(mutex_);
  Lane& lane = known ? known_ : others_;
  auto& waiting = lane.waiting[source];
  if (waiting.empty()) lane.turns.push_back(source);
  waiting.push_back(std::move(work));
}

void HashQueue::runNext() {
  std::function<void()> work;
  {
    std::lock_guard lock(mutex_);
    work = take(known_.turns.empty() ? others_ : known_);
  }
  if (work) work();
}

// The source whose turn it is gives its oldest work and goes to the back while it has more.
std::function<void()> HashQueue::take(Lane& lane) {
  if (lane.turns.empty()) return nullptr;
  auto source = lane.waiting.find(lane.turns.front());
  lane.turns.pop_front();
  std::function<void()> work = std::move(source->second.front());
  source->second.pop_front();
  if (source->second.empty()) {
    lane.waiting.erase(source);
  } else {
    lane.turns.push_back(source->first);
  }
  return work;
}

}  // namespace pelmora::server
