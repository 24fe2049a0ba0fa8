// The signed-in window over the whole unit tree: its first complete frame after launch with a
// stored session, and switching tabs with Ctrl+digit until the new tab's frame is drawn.

#include "desktop/kit/PinEdges.h"
#include "desktop/screens/shell/AppKitRootViewFactory.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "features/household/root/RootBuilder.h"
#include "services/demo/InMemoryKeyValueStore.h"
#include "services/demo/InMemorySecureStore.h"
#include "services/session/SessionManager.h"
#include "tests/services/location/LocationFakes.h"
#include "tests/support/FakeHouseholdService.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace pelmora {
namespace {

using testing::FakeHouseholdService;
using testing::RecordingLocationController;

// The account the stored session is written for; it must be one the fake service seeds, or
// userIdOf has no value.
constexpr const char* kEmail = "demo@example.com";

// Made and seeded on the first call and never deleted, so it outlives every window. Both
// benchmarks call it before timing so the seeding is not timed.
FakeHouseholdService& service() {
  static auto* instance = [] {
    auto* fake = new FakeHouseholdService();
    fake->seedDemo("demo password");
    return fake;
  }();
  return *instance;
}

class BenchDependency final : public RootDependency {
 public:
  // Writes the email, the user id and both tokens into the stores before the tree is built, so
  // launch finds a stored session and goes to the signed-in screens.
  BenchDependency() {
    const auto tokens = service().issueTokens(kEmail);
    keyValues_->put(SessionManager::kEmailKey, kEmail);
    keyValues_->put(SessionManager::kUserIdKey, *service().userIdOf(kEmail));
    secrets_->put(SessionManager::kAccessTokenKey, tokens.accessToken);
    secrets_->put(SessionManager::kRefreshTokenKey, tokens.refreshToken);
  }
  std::shared_ptr<RootViewFactory> rootViewFactory() const override { return views_; }
  std::shared_ptr<KeyValueStore> keyValueStore() const override { return keyValues_; }
  std::string apiBaseUrl() const override { return service().baseUrl(); }
  std::shared_ptr<SecureStore> secureStore() const override { return secrets_; }
  std::shared_ptr<LocationController> locationController() const override { return controller_; }

 private:
  // Each dependency gets fresh stores, so every launch starts from the same session.
  std::shared_ptr<RootViewFactory> views_ = std::make_shared<AppKitRootViewFactory>();
  std::shared_ptr<InMemoryKeyValueStore> keyValues_ = std::make_shared<InMemoryKeyValueStore>();
  std::shared_ptr<InMemorySecureStore> secrets_ = std::make_shared<InMemorySecureStore>();
  std::shared_ptr<RecordingLocationController> controller_ = std::make_shared<RecordingLocationController>();
};

// Handles pending events first, then the deletions they scheduled.
void drain() {
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A 960×760 window holding the root view of a tree launched with a stored session.
class SignedInWindow {
 public:
  SignedInWindow() : window_(std::make_unique<QWidget>()) { window_->resize(960, 760); }
  // The root is torn down before the window. Unparenting the view keeps the window's destruction
  // from deleting it; the QPointer is null if it is already gone. The final drain runs the
  // deferred deletions now, not in the next iteration.
  ~SignedInWindow() {
    if (root_) root_->deinit();
    root_.reset();
    if (view_) view_->setParent(nullptr);
    window_.reset();
    drain();
  }

  // Launches and shows the window; returns once main shows its side menu.
  void launch() {
    // Order matters: the view is parented and pinned before launch, and the window is shown last.
    root_ = RootBuilder(std::make_shared<BenchDependency>()).build();
    view_ = viewOf(root_->viewControllable());
    view_->setParent(window_.get());
    pinEdges(view_, window_.get(), 0);
    root_->launch();
    window_->show();
    while (window_->findChild<SideMenuTab*>("tab.home") == nullptr) drain();
    drain();
  }
  // Needs a shown window, since the key goes to its window handle.
  void key(Qt::Key key) { QTest::keyClick(window_->windowHandle(), key, Qt::ControlModifier); }
  // Draws the whole window once, as an expose would.
  void frame() {
    // Renders the whole widget tree into a pixmap, then into an image.
    frame_ = window_->grab().toImage();
    benchmark::DoNotOptimize(frame_.constBits());
  }
  QWidget* window() const { return window_.get(); }

 private:
  std::unique_ptr<QWidget> window_;
  std::shared_ptr<RootRouting> root_;
  QPointer<QWidget> view_;
  QImage frame_;
};

void BM_FirstSignedInFrame(benchmark::State& state) {
  // Seeds the service outside the timed loop.
  service();
  for (auto _ : state) {
    auto window = std::make_unique<SignedInWindow>();
    window->launch();
    window->frame();
    // Tearing down is not part of the first frame.
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_SwitchTab(benchmark::State& state) {
  service();
  SignedInWindow window;
  window.launch();
  window.window()->activateWindow();
  // Key clicks reach the window only once it is active, so the benchmark stops here otherwise.
  if (!QTest::qWaitForWindowActive(window.window())) {
    state.SkipWithError("the window did not become active");
    return;
  }
  bool calendar = false;
  for (auto _ : state) {
    // Alternates Ctrl+2 and Ctrl+1; after the loop, calendar says which tab was asked for last.
    calendar = !calendar;
    window.key(calendar ? Qt::Key_2 : Qt::Key_1);
    window.frame();
  }
  // Only the final tab is checked, not each switch.
  auto* expected = window.window()->findChild<SideMenuTab*>(calendar ? "tab.calendar" : "tab.home");
  if (expected == nullptr || !expected->isSelected()) state.SkipWithError("the keys did not switch the tab");
}

}  // namespace
}  // namespace pelmora

BENCHMARK(pelmora::BM_FirstSignedInFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(pelmora::BM_SwitchTab)->Unit(benchmark::kMillisecond);
