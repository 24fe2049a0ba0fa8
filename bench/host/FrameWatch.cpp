// Watches the X server's picture, for figures the program cannot report itself: each time the screen
// changes it prints the wall-clock time in microseconds and a hash of the new picture, until it is
// killed. It sleeps while the screen stands still and copies the screen only when the X server
// reports a change (see ScreenChanges), so it takes nothing from the program it watches.
//
//   bench_frame_watch              one line "<microseconds> <hash>" per distinct picture, the
//                                  screen as it is first
//   bench_frame_watch --dump DIR   the same, and each picture as DIR/<microseconds>.png
//   bench_frame_watch --save FILE  the screen once as a PNG, then ends

#include "tests/e2e/ScreenChanges.h"

#include <QString>

#include <cstdio>
#include <optional>
#include <string_view>

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  pelmora::testing::ScreenChanges screen;
  if (!screen.usable()) {
    std::fprintf(stderr, "no X server with shared memory (MIT-SHM) and change reports (DAMAGE)\n");
    return 1;
  }
  std::optional<pelmora::testing::ScreenChanges::Picture> picture = screen.current();
  if (mode == "--save") return picture && screen.image().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
  const QString dumpFolder = mode == "--dump" ? QString::fromLocal8Bit(argv[2]) : QString();
  while (picture) {
    std::printf("%lld %zx\n", picture->microseconds, picture->hash);
    std::fflush(stdout);
    if (!dumpFolder.isEmpty()) screen.image().save(dumpFolder + QStringLiteral("/%1.png").arg(picture->microseconds));
    picture = screen.next(-1);
  }
  return 1;
}
