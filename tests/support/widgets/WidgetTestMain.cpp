// The main of the widget tests that need no core main queue (the kit's, the map's, the host's).
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

// Widgets need one application object for the whole run; the offscreen platform keeps the
// tests independent of a display server.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
