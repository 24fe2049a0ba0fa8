#pragma once

// The pictures the X server shows, one after another: what a person at the screen sees, rather than
// what a program believes it drew. It sleeps until the X server reports that something was drawn
// (the DAMAGE extension, on the root window and so on every window), then copies the whole screen
// through shared memory (MIT-SHM, about a millisecond for 1280x1024) and hashes it. A change is
// stamped when the report arrives, before the copy; drawing that lands while the copy runs is
// reported and copied again, so no picture is missed, and one that stood for less than a copy may
// be counted with the next. Used by the end-to-end tests and by the start-up benchmark.

#include <QImage>

#include <cstddef>
#include <memory>
#include <optional>

namespace pelmora::testing {

class ScreenChanges final {
 public:
  struct Picture {
    long long microseconds = 0;  // wall clock, when the X server reported the change
    std::size_t hash = 0;
  };

  // Its own connection to the X server of DISPLAY.
  ScreenChanges();
  ~ScreenChanges();
  ScreenChanges(const ScreenChanges&) = delete;
  ScreenChanges& operator=(const ScreenChanges&) = delete;

  // False when there is no X server, or it lacks shared memory or change reports.
  bool usable() const;
  // The screen as it is now; also the first picture, from which changes count.
  std::optional<Picture> current();
  // The next picture that differs from the last one returned, waiting for it at most `timeoutMs`
  // (forever when negative); nothing when none came meanwhile.
  std::optional<Picture> next(int timeoutMs);
  // The last picture copied.
  QImage image() const;
  // Whether the X server of DISPLAY shows any top-level window now (through a connection of its
  // own): once none is, the screen shows its bare background and nothing more will draw on it.
  static bool anyWindowShown();

 private:
  struct X;
  std::unique_ptr<X> x_;
  std::size_t last_ = 0;
};

}  // namespace pelmora::testing
