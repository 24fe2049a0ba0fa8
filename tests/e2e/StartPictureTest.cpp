// What a person sees of a signed-in start: the X server's pictures, one after another (ScreenChanges),
// from before the program starts until its window has settled. The first picture that shows the
// window must already be the finished one: the dashboard and the side menu with Home selected.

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

  // Whether the last picture has stood for `still` (a condition to wait on, never asserted).
  bool stillFor(std::chrono::milliseconds still) const {
    const std::lock_guard lock(mutex_);
    using namespace std::chrono;
    const long long now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return !shown_.empty() && now - shown_.back().picture.microseconds >= duration_cast<microseconds>(still).count();
  }

 private:
  ScreenChanges screen_;
  mutable std::mutex mutex_;
  std::vector<Shown> shown_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

// The pictures the screen showed from the `before`-th on, once the last has stood for a second.
// Each is saved under `name`: the settled one, and any before it as "-earlier-N".
std::vector<ScreenRecorder::Shown> settledPictures(const ScreenRecorder& screen, std::size_t before,
                                                   const QString& name) {
  // The window's id is written as it is shown, maybe before its first picture reaches the screen.
  const bool drawn = QTest::qWaitFor([&] { return screen.shown().size() > before; }, 20000);
  const bool settled = drawn && QTest::qWaitFor([&] { return screen.stillFor(std::chrono::seconds(1)); }, 60000);
  std::vector<ScreenRecorder::Shown> shown = screen.shown();
  if (!settled) {
    // What kept changing, for the one who reads the failure.
    if (!shown.empty()) shown.back().image.save(outputPath(name + QStringLiteral("-unsettled")));
    return {};
  }
  shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(std::min(before, shown.size())));
  if (shown.empty()) return shown;
  shown.back().image.save(outputPath(name + QStringLiteral("-settled")));
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    shown[i].image.save(outputPath(name + QStringLiteral("-earlier-%1").arg(i + 1)));
  }
  return shown;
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

  ScreenRecorder screen;
  ASSERT_TRUE(screen.recording()) << "the X server lacks shared memory or change reports";
  // The screen as the first program left it: its window is gone.
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.stillFor(std::chrono::milliseconds(500)); }, 10000));
  const std::size_t before = screen.shown().size();
  server.clearLog();
  Program program({{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                   {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile},
                   {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();

  // Finished: the side menu's four tabs are shown, the keyboard on the selected one (Home), and the
  // picture has been still since.
  AccessibleTree tree;
  ASSERT_TRUE(tree.connected()) << "no accessibility bus in the session";
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.findProgram(program.process().processId()); }, 10000));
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
  std::vector<ScreenRecorder::Shown> shown = settledPictures(screen, before, QStringLiteral("start"));
  ASSERT_FALSE(shown.empty()) << "the window never showed or never settled";
  EXPECT_EQ(shown.size(), 1u) << "the window showed " << shown.size()
                              << " different pictures before it settled (e2e-start-earlier-*.png)";
  program.process().terminate();
  ASSERT_TRUE(program.finish(10000));

  // Signed in while nothing answers at the service's address: the dashboard shows what it has at
  // once, in one picture too. First the screen is empty again, as it was before either start.
  const std::size_t empty = screen.shown()[before - 1].picture.hash;
  ASSERT_TRUE(QTest::qWaitFor([&] { return screen.shown().back().picture.hash == empty; }, 10000));
  const std::size_t beforeRefused = screen.shown().size();
  QFile::remove(windowIdFile);
  const QString nowhere = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(portWhereNothingListens());
  Program refused(
      {{QStringLiteral("PELMORA_API_BASE_URL"), nowhere}, {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  shown = settledPictures(screen, beforeRefused, QStringLiteral("start-refused"));
  ASSERT_FALSE(shown.empty()) << "the window never showed or never settled (e2e-start-refused-unsettled.png)";
  EXPECT_EQ(shown.size(), 1u) << "the window showed " << shown.size()
                              << " different pictures before it settled (e2e-start-refused-earlier-*.png)";
}

}  // namespace
}  // namespace pelmora::testing
