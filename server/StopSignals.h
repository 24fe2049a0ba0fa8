#pragma once

#include <pthread.h>

#include <csignal>

namespace pelmora::server {

// Ctrl-C (SIGINT) and SIGTERM, the signals that stop a service run from a terminal or a service
// manager. Made before any thread starts, it blocks them on the thread that makes it, and every
// thread started after inherits the block, so only wait() ever sees them.
class StopSignals {
 public:
  StopSignals() {
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
  }

  // Returns once one of them arrives, with its number.
  int wait() const {
    int received = 0;
    sigwait(&signals_, &received);
    return received;
  }

 private:
  sigset_t signals_{};
};

}  // namespace pelmora::server
