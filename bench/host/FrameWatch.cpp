// Watches the X server's picture, for figures the program cannot report itself: it grabs the whole
// screen again and again and prints, each time the picture changes, the wall-clock time in
// microseconds and a hash of the new picture. It runs until it is killed. A grab of a 1280x1024
// screen takes a few milliseconds, which bounds the figures' resolution. With --save FILE it writes
// the screen once as a PNG instead.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>

namespace {

long long epochMicroseconds() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (argc == 3 && std::string_view(argv[1]) == "--save") return screen->grabWindow(0).save(argv[2]) ? 0 : 1;
  std::size_t last = 0;
  for (;;) {
    QImage frame = screen->grabWindow(0).toImage();
    auto bytes = std::string_view(reinterpret_cast<const char*>(frame.constBits()), frame.sizeInBytes());
    std::size_t hash = std::hash<std::string_view>{}(bytes);
    if (hash == last) continue;
    last = hash;
    // Stamped once the grab is done: a figure is late by at most one grab, never early.
    std::printf("%lld %zx\n", epochMicroseconds(), hash);
    std::fflush(stdout);
  }
}
