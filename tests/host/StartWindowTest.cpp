// How the program's window first appears: held back until a restored dashboard holds its data
// (within a cap), at once for the sign-in screen, and inside the screen at a large scale factor.
// Runs against a real keyring (with-secret-service.sh) on an offscreen 1920x1080 screen at scale 2.

#include "desktop/host/AppDelegate.h"
#include "desktop/host/ApplicationIdentity.h"
#include "desktop/host/HostEnvironment.h"
#include "desktop/host/KeychainSecureStore.h"
#include "desktop/host/MainWindow.h"
#include "desktop/host/SessionSeeding.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/QtMainQueue.h"
#include "platform/async/MainExecutor.h"
#include "tests/host/TemporarySettings.h"
#include "tests/support/LoopbackServer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace pelmora::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSummary =
    R"({"month":"2024-03","spentCents":0,"incomeCents":0,"netCents":123456,"byCategory":[],"trend":[]})";
const QString kEmptyLine = QString::fromUtf8("\u2014");

// Calls `shown` when the watched window is first shown, before it paints.
class ShowWatch final : public QObject {
 public:
  explicit ShowWatch(std::function<void()> shown) : shown_(std::move(shown)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && shown_) std::exchange(shown_, nullptr)();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> shown_;
};

// Settings in a temporary folder and nothing in the keyring; `signIn` seeds a stored sign-in.
class StartWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeychainSecureStore secrets(kApplicationId);
    secrets.remove(kSessionAccessTokenKey);
    secrets.remove(kSessionRefreshTokenKey);
    HostEnvironment::replaceSignIn(std::nullopt);
  }
  void TearDown() override { HostEnvironment::replaceSignIn(std::nullopt); }

  static void signIn() {
    HostEnvironment::replaceSignIn(EnvironmentSignIn{"ann@example.com", "u1", "access", "refresh"});
  }

  // The dashboard's budget line as the window holds it.
  static QString budgetLine(const MainWindow& window) {
    // A card drawn again leaves its old line behind for a moment, set aside: read the one in use.
    const std::vector<TamselLabel*> lines =
        findInUse<TamselLabel>(const_cast<MainWindow*>(&window), QStringLiteral("home.summary.budget"));
    return lines.empty() ? QString() : lines.front()->text();
  }

  std::size_t dashboardRequests() const {
    std::size_t count = 0;
    for (const RecordedRequest& request : server.requests()) {
      const std::string path = request.path();
      count += path == "/budget/summary" || path == "/events" || path == "/groceries" || path == "/transactions";
    }
    return count;
  }

  LoopbackServer server;
  TemporarySettings settings_;
};

TEST_F(StartWindowTest, TheSignInScreenShowsAtOnce) {
  AppDelegate delegate(server.baseUrl(), 10s);
  delegate.applicationDidFinishLaunching();
  ASSERT_NE(delegate.window(), nullptr);
  EXPECT_TRUE(delegate.window()->isVisible());
}

TEST_F(StartWindowTest, ARestoredDashboardShowsOnceItsFirstLoadIsPresented) {
  server.respond("GET", "/budget/summary", {200, {}, kSummary});
  server.respond("GET", "/events", {200, {}, "[]"});
  server.respond("GET", "/groceries", {200, {}, "[]"});
  server.respond("GET", "/transactions", {200, {}, "[]"});
  signIn();
  AppDelegate delegate(server.baseUrl(), 10s);
  std::optional<QString> lineWhenShown;
  delegate.applicationDidFinishLaunching();
  MainWindow* window = delegate.window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->isVisible()) << "held while the dashboard loads";
  ShowWatch watch([&] { lineWhenShown = budgetLine(*window); });
  window->installEventFilter(&watch);

  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  EXPECT_EQ(dashboardRequests(), 4u) << "shown after the fourth answer, not before";
  ASSERT_TRUE(lineWhenShown.has_value());
  EXPECT_EQ(*lineWhenShown, QString::fromUtf8("This month \u00B7 +$1,234.56 net")) << "the first frame holds the data";
}

// A service that never answers keeps the window back for the cap only, and it then looks as
// it always did: the dashboard waiting for its data.
TEST_F(StartWindowTest, AServiceThatDoesNotAnswerHoldsTheWindowOnlyForTheCap) {
  server.hang("GET", "/budget/summary");
  signIn();
  AppDelegate delegate(server.baseUrl());
  const auto started = std::chrono::steady_clock::now();
  delegate.applicationDidFinishLaunching();
  MainWindow* window = delegate.window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, 5000));
  EXPECT_GE(std::chrono::steady_clock::now() - started, AppDelegate::kFirstLoadCap);
  EXPECT_EQ(budgetLine(*window), kEmptyLine);
  EXPECT_EQ(dashboardRequests(), 1u);
}

// At scale 2 the 1920x1080 screen is 960x540 to the window, less than its minimum height.
TEST_F(StartWindowTest, AtScaleTwoTheWindowStartsInsideTheScreen) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_EQ(area.size(), QSize(960, 540)) << "the screen this test sets up";
  {
    MainWindow window(new QWidget, 960);
    window.placeOnScreen();
    window.show();
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft()) << "too tall: at the area's top left";
    EXPECT_LE(window.width(), area.width()) << "as wide as the area, less any frame the window system adds";
    EXPECT_GE(window.centralWidget()->height(), MainWindow::kMinimumHeight);
    // A frame saved partly above the screen comes back inside it.
    window.move(area.left() + 10, area.top() - 300);
    window.close();
  }
  MainWindow next(new QWidget, 960);
  next.placeOnScreen();
  next.show();
  EXPECT_GE(next.frameGeometry().top(), area.top());
  EXPECT_GE(next.frameGeometry().left(), area.left());
}

}  // namespace
}  // namespace pelmora::testing

// One screen of 1920x1080 device pixels at scale factor 2, set before the application exists.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir folder;
  const QString config = folder.filePath(QStringLiteral("screen.json"));
  QFile file(config);
  if (!file.open(QIODevice::WriteOnly)) return 1;
  file.write(R"({"screens":[{"name":"wide","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96,"dpr":1}]})");
  file.close();
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
  setenv("QT_SCALE_FACTOR", "2", 1);
  QApplication app(argc, argv);
  // The core's main queue on the Qt event loop, as the program runs it.
  pelmora::QtMainQueue queue;
  pelmora::MainExecutor::install(&queue);
  const int status = RUN_ALL_TESTS();
  pelmora::MainExecutor::install(nullptr);
  return status;
}
