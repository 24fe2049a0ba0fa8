#include "server/storage/LogGate.h"

namespace pelmora::server {

namespace {

thread_local int passesHere = 0;  // passes this thread holds, of any gate

}  // namespace

LogGate::Pass::Pass(LogGate& gate) : gate_(gate) {
  std::unique_lock lock(gate.mutex_);
  if (passesHere == 0) gate.changed_.wait(lock, [&] { return !gate.closed_; });
  ++gate.inside_;
  ++passesHere;
}

LogGate::Pass::~Pass() {
  {
    std::lock_guard lock(gate_.mutex_);
    --gate_.inside_;
    --passesHere;
  }
  gate_.changed_.notify_all();
}

bool LogGate::closeAndDrain(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  closed_ = true;
  return changed_.wait_for(lock, wait, [&] { return inside_ == 0; });
}

void LogGate::open() {
  {
    std::lock_guard lock(mutex_);
    closed_ = false;
  }
  changed_.notify_all();
}

std::size_t LogGate::inside() const {
  std::lock_guard lock(mutex_);
  return inside_;
}

}  // namespace pelmora::server
