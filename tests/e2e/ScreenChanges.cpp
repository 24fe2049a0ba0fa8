/*
 * Watches the X server for drawing through the DAMAGE extension on the root window and copies the
 * whole screen into a shared-memory image, hashing each copy. The private X struct owns the
 * connection, the shared segment, the image and the damage object, and usable() requires both the
 * attachment and the damage object. current() copies unconditionally, while next() waits for a
 * damage report, copies, and skips copies whose hash equals last_, which both keep between calls.
 * anyWindowShown() opens and closes a connection of its own.
 */
#include "tests/e2e/ScreenChanges.h"

// Xlib's macros (None, Bool, Status...) stay in this file.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <functional>
#include <string_view>

namespace pelmora::testing {

namespace {

// Wall clock, used both for picture stamps and for deadlines.
long long epochMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

struct ScreenChanges::X {
  Display* display = nullptr;
  Window root = 0;
  XShmSegmentInfo segment{};
  XImage* image = nullptr;
  bool attached = false;
  int damageEvent = 0;
  Damage damage = 0;

  // Each early return leaves the later members at their defaults, and the destructor releases only
  // what was set.
  X() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    root = DefaultRootWindow(display);
    int damageError = 0;
    if (!XShmQueryExtension(display) || !XDamageQueryExtension(display, &damageEvent, &damageError)) return;
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    image =
        XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, nullptr, &segment,
                        static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height));
    if (image == nullptr) return;
    // size() reads the image's dimensions, so the segment can only be sized after the image
    // exists.
    segment.shmid = shmget(IPC_PRIVATE, size(), IPC_CREAT | 0600);
    if (segment.shmid < 0) return;
    segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = False;
    attached = XShmAttach(display, &segment) != 0;
    // Waits until the server has processed the attach, so the segment is marked for removal only
    // once both sides hold it.
    XSync(display, False);
    // Gone with the last detach, also when the process is killed.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    // NonEmpty reports once when the damage goes from empty to non-empty, which is why copy()
    // empties it each time.
    damage = XDamageCreate(display, root, XDamageReportNonEmpty);
  }

  ~X() {
    if (display == nullptr) return;
    if (damage != 0) XDamageDestroy(display, damage);
    if (attached) XShmDetach(display, &segment);
    if (image != nullptr) {
      if (image->data != nullptr) shmdt(image->data);
      image->data = nullptr;
      XDestroyImage(image);
    }
    XCloseDisplay(display);
  }

  std::size_t size() const { return static_cast<std::size_t>(image->bytes_per_line) * image->height; }

  // Empties the reported damage first: whatever is drawn from then on is reported again.
  std::optional<std::size_t> copy() {
    // Emptying before the copy rather than after means drawing during the copy still raises a new
    // report.
    XDamageSubtract(display, damage, 0, 0);
    if (!XShmGetImage(display, root, image, 0, 0, AllPlanes)) return std::nullopt;
    // Equal screen contents give equal hashes, which next() relies on to drop redraws that changed
    // nothing.
    return std::hash<std::string_view>{}(std::string_view(image->data, size()));
  }

  // Whether the X server reported a change within `timeoutMs` (forever when negative).
  bool waitForChange(int timeoutMs) {
    const long long deadline = epochMicroseconds() + static_cast<long long>(timeoutMs) * 1000;
    for (;;) {
      // Events Xlib already read into its queue would not wake poll, so they are drained before
      // sleeping.
      while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == damageEvent + XDamageNotify) return true;
      }
      int wait = -1;
      if (timeoutMs >= 0) {
        const long long left = deadline - epochMicroseconds();
        if (left <= 0) return false;
        // Rounds up, for example 1500 µs left gives a 2 ms wait, so the loop does not wake just
        // short of the deadline.
        wait = static_cast<int>((left + 999) / 1000);
      }
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      // Any poll error, including an interrupting signal, ends the wait as no change.
      if (poll(&connection, 1, wait) < 0) return false;
    }
  }
};

ScreenChanges::ScreenChanges() : x_(std::make_unique<X>()) {}

ScreenChanges::~ScreenChanges() = default;

bool ScreenChanges::usable() const { return x_->attached && x_->damage != 0; }

std::optional<ScreenChanges::Picture> ScreenChanges::current() {
  if (!usable()) return std::nullopt;
  // Stamped before the copy, so the time is when the report arrived.
  const long long seen = epochMicroseconds();
  const auto hash = x_->copy();
  if (!hash) return std::nullopt;
  last_ = *hash;
  return Picture{seen, *hash};
}

std::optional<ScreenChanges::Picture> ScreenChanges::next(int timeoutMs) {
  if (!usable()) return std::nullopt;
  const long long deadline = epochMicroseconds() + static_cast<long long>(timeoutMs) * 1000;
  for (;;) {
    int left = -1;
    if (timeoutMs >= 0) {
      // Truncates to milliseconds; at 0 the wait still drains events already queued.
      left = static_cast<int>((deadline - epochMicroseconds()) / 1000);
      if (left < 0) return std::nullopt;
    }
    if (!x_->waitForChange(left)) return std::nullopt;
    const long long seen = epochMicroseconds();
    const auto hash = x_->copy();
    if (!hash) return std::nullopt;
    // A report whose copy matches the last picture is skipped, within the same deadline.
    if (*hash == last_) continue;
    last_ = *hash;
    return Picture{seen, *hash};
  }
}

bool ScreenChanges::anyWindowShown() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  bool shown = false;
  // Only the root's direct children are checked, that is the top-level windows.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count && !shown; ++i) {
      XWindowAttributes attributes{};
      shown = XGetWindowAttributes(display, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
              attributes.c_class == InputOutput;
    }
    if (children != nullptr) XFree(children);
  }
  XCloseDisplay(display);
  return shown;
}

QImage ScreenChanges::image() const {
  if (!usable()) return {};
  const QImage picture(reinterpret_cast<const uchar*>(x_->image->data), x_->image->width, x_->image->height,
                       x_->image->bytes_per_line, QImage::Format_RGB32);
  // Detaches the result from the shared memory, which the next copy overwrites.
  return picture.copy();
}

}  // namespace pelmora::testing
