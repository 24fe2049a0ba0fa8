#include "server/storage/LogGate.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pelmora::server {

namespace {

// The gates this thread holds a pass of, once for each pass: a read inside a write passes the
// gate it is already inside, but not another gate, which may be closed for a cut of its own.
thread_local std::vector<const LogGate*> passesHere;

bool insideHere(const LogGate& gate) {
  return std::find(passesHere.begin(), passesHere.end(), &gate) != passesHere.end();
}

}  // namespace

LogGate::Pass::Pass(LogGate& gate) : gate_(gate) {
  std::unique_lock lock(gate.mutex_);
  if (!insideHere(gate)) gate.changed_.wait(lock, [&] { return !gate.closed_; });
  ++gate.inside_;
  passesHere.push_back(&gate);
}

LogGate::Pass::~Pass() {
  {
    std::lock_guard lock(gate_.mutex_);
    --gate_.inside_;
    passesHere.erase(std::find(passesHere.rbegin(), passesHere.rend(), &gate_).base() - 1);
  }
  gate_.changed_.notify_all();
}

bool LogGate::closeAndDrain(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  closed_ = true;
  if (onClose_) onClose_();
  return changed_.wait_for(lock, wait, [&] { return inside_ == 0; });
}

void LogGate::open() {
  {
    std::lock_guard lock(mutex_);
    closed_ = false;
  }
  changed_.notify_all();
}

void LogGate::onClose(std::function<void()> told) {
  std::lock_guard lock(mutex_);
  onClose_ = std::move(told);
}

std::size_t LogGate::inside() const {
  std::lock_guard lock(mutex_);
  return inside_;
}

}  // namespace pelmora::server
