// What a person sees of a signed-in start: the X server's pictures, one after another (ScreenChanges),
// from before the program starts until its window is gone again. The first picture that shows the
// window must already be the finished one: the dashboard and the side menu with Home selected. The
// watch ends on events (the program reports the frame with the data drawn, the window leaves the
// screen), never on a pause, so a slow machine can neither end it early nor make it pass blind.

#include "tests/e2e/AccessibleFocus.h"
#include "tests/e2e/EndToEndSupport.h"
#include "tests/e2e/ScreenChanges.h"

#include <QHostAddress>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace pelmora::testing {
namespace {

// Every picture the screen shows while it runs, each with its image, copied the moment the X
// server reports a change, on a thread of its own so that no picture is missed.
class ScreenRecorder {
 public:
  struct Shown {
    ScreenChanges::Picture picture;
    QImage image;
  };

  ScreenRecorder() {
    const auto first = screen_.current();
    if (!first) return;
    shown_.push_back({*first, screen_.image()});
    thread_ = std::thread([this] {
      while (!stop_) {
        const auto next = screen_.next(50);
        if (!next) continue;
        QImage image = screen_.image();
        const std::lock_guard lock(mutex_);
        shown_.push_back({*next, std::move(image)});
      }
    });
  }
  ~ScreenRecorder() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;

  bool recording() const { return thread_.joinable(); }

  std::vector<Shown> shown() const {
    const std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  ScreenChanges screen_;
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The pictures the program's window showed, from the `from`-th picture on, once the window is gone
// and the screen shows its bare background (`bare`) again: nothing can draw after that. Each is
// saved under `name`: the last one as "-shown", any before it as "-earlier-N". Nothing when the
// window never left.
std::optional<std::vector<ScreenRecorder::Shown>> windowPictures(const ScreenRecorder& screen, std::size_t from,
                                                                 std::size_t bare, const QString& name) {
  const bool gone =
      QTest::qWaitFor([] { return !ScreenChanges::anyWindowShown(); }, 30000) &&
      QTest::qWaitFor([&] { return screen.shown().size() > from && screen.shown().back().picture.hash == bare; },
                      30000);
  const std::vector<ScreenRecorder::Shown> shown = screen.shown();
  if (!gone) {
    // What the screen showed last, for the one who reads the failure.
    if (!shown.empty()) shown.back().image.save(outputPath(name + QStringLiteral("-not-gone")));
    return std::nullopt;
  }
  std::vector<ScreenRecorder::Shown> window;
  for (std::size_t i = from; i < shown.size(); ++i) {
    if (shown[i].picture.hash != bare) window.push_back(shown[i]);
  }
  if (window.empty()) return window;
  window.back().image.save(outputPath(name + QStringLiteral("-shown")));
  for (std::size_t i = 0; i + 1 < window.size(); ++i) {
    window[i].image.save(outputPath(name + QStringLiteral("-earlier-%1").arg(i + 1)));
  }
  return window;
}

// Whether the program's start-up trace has reached `milestone` (see StartupTrace).
bool traced(const QString& trace, const char* milestone) {
  QFile file(trace);
  return file.open(QIODevice::ReadOnly) && file.readAll().contains(QByteArray(" ") + milestone + " ");
}

// A port of this machine where nothing listens: one the kernel handed out and took back.
quint16 portWhereNothingListens() {
  QTcpServer probe;
  return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 9;
}

TEST(StartPictureTest, ASignedInStartShowsTheFinishedWindowInItsFirstPicture) {
  Server server;
  ASSERT_FALSE(server.url().isEmpty()) << server.log().toStdString();
  QTemporaryDir run;
  const QString windowIdFile = run.filePath(QStringLiteral("window-id"));
  {
    // Signs in once, so that the keyring holds the session the measured start restores.
    Program program({{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                     {QStringLiteral("PELMORA_AUTOLOGIN"),
                      QStringLiteral("demo@example.com:") + QString::fromLatin1(kDemoPassword)},
                     {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 5000));
  QFile::remove(windowIdFile);
  // The first program is gone: the screen shows its bare background, the first picture recorded.
  ASSERT_TRUE(QTest::qWaitFor([] { return !ScreenChanges::anyWindowShown(); }, 30000));

  ScreenRecorder screen;
  ASSERT_TRUE(screen.recording()) << "the X server lacks shared memory or change reports";
  const std::size_t bare = screen.shown().front().picture.hash;
  const std::size_t before = screen.shown().size();
  server.clearLog();
  const QString trace = run.filePath(QStringLiteral("trace"));
  std::optional<Program> program(
      std::in_place,
      QList<QPair<QString, QString>>{{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                                     {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile},
                                     {QStringLiteral("PELMORA_STARTUP_TRACE"), trace},
                                     // However slow the machine, the window waits for its data.
                                     {QStringLiteral("PELMORA_FIRST_LOAD_CAP_MS"), QStringLiteral("120000")},
                                     {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  // The program reports the frame that holds the dashboard's data once it went to the X server.
  ASSERT_TRUE(QTest::qWaitFor([&] { return traced(trace, "painted-with-data"); }, 30000));

  // Finished: the side menu's four tabs are shown and the keyboard on the selected one (Home).
  AccessibleTree tree;
  ASSERT_TRUE(tree.connected()) << "no accessibility bus in the session";
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.findProgram(program->process().processId()); }, 10000));
  const QStringList tabs = {QStringLiteral("Home"), QStringLiteral("Calendar"), QStringLiteral("Groceries"),
                            QStringLiteral("Budget")};
  QStringList shownTabs;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        shownTabs.clear();
        for (const AccessibleObject& tab : tree.shownWithRole(AccessibleTree::kPageTabRole)) shownTabs << tab.name;
        return shownTabs == tabs;
      },
      10000))
      << shownTabs.join(QLatin1Char(',')).toStdString();
  std::optional<AccessibleObject> focused;
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        focused = tree.focused();
        return focused && focused->role == AccessibleTree::kPageTabRole && focused->name == QStringLiteral("Home");
      },
      10000))
      << "the keyboard is " << (focused ? "on '" + focused->name.toStdString() + "'" : std::string("nowhere"));
  // Every picture the window showed, however long apart, is in the watch: it ends as the window goes.
  program->process().terminate();
  ASSERT_TRUE(program->finish(10000));
  program.reset();
  std::optional<std::vector<ScreenRecorder::Shown>> shown =
      windowPictures(screen, before, bare, QStringLiteral("start"));
  ASSERT_TRUE(shown.has_value()) << "the window never left the screen (e2e-start-not-gone.png)";
  ASSERT_FALSE(shown->empty()) << "the window never showed";
  EXPECT_EQ(shown->size(), 1u) << "the window showed " << shown->size()
                               << " different pictures (e2e-start-earlier-*.png, then e2e-start-shown.png)";

  // Signed in while nothing answers at the service's address: the dashboard shows what it has at
  // once, in one picture too.
  const std::size_t beforeRefused = screen.shown().size();
  QFile::remove(windowIdFile);
  const QString refusedTrace = run.filePath(QStringLiteral("trace-refused"));
  const QString nowhere = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(portWhereNothingListens());
  Program refused({{QStringLiteral("PELMORA_API_BASE_URL"), nowhere},
                   {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile},
                   {QStringLiteral("PELMORA_STARTUP_TRACE"), refusedTrace},
                   {QStringLiteral("PELMORA_FIRST_LOAD_CAP_MS"), QStringLiteral("120000")},
                   {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  // Its first frame went to the X server, and the keyboard is on the Home tab.
  ASSERT_TRUE(QTest::qWaitFor([&] { return traced(refusedTrace, "first-paint"); }, 30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.findProgram(refused.process().processId()); }, 10000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        focused = tree.focused();
        return focused && focused->role == AccessibleTree::kPageTabRole && focused->name == QStringLiteral("Home");
      },
      10000));
  refused.process().terminate();
  ASSERT_TRUE(refused.finish(10000));
  shown = windowPictures(screen, beforeRefused, bare, QStringLiteral("start-refused"));
  ASSERT_TRUE(shown.has_value()) << "the window never left the screen (e2e-start-refused-not-gone.png)";
  ASSERT_FALSE(shown->empty()) << "the window never showed";
  EXPECT_EQ(shown->size(), 1u) << "the window showed " << shown->size()
                               << " different pictures (e2e-start-refused-earlier-*.png)";
}

}  // namespace
}  // namespace pelmora::testing
