#pragma once

// The whole unit tree with the real screens: the root's builder over the desktop's view factories,
// the real services and HTTP client, against FakeHouseholdService on loopback. The root view fills
// a 960×760 window; tests click and type in it as a user would.
//
// A tree made with `Options::testHome` puts small stand-ins in place of home and its account page
// (an "Account" button, an account page with "Sign out"), shown through the real modal presenter,
// so signing out and pages left open can be driven without the dashboard and its requests.

#include "desktop/screens/shell/AppKitMainViewFactory.h"
#include "desktop/screens/shell/AppKitRootViewFactory.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "features/household/root/RootBuilder.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/FakeHouseholdService.h"
#include "tests/support/TestAppDependency.h"

#include <QString>

#include <cstddef>
#include <memory>
#include <string>

namespace pelmora::testing {

// The desktop's main factory with the stand-in home (see above).
class TestHomeMainViewFactory final : public AppKitMainViewFactory {
 public:
  std::shared_ptr<HomeViewFactory> homeViewFactory() override;
};

class TestHomeRootViewFactory final : public AppKitRootViewFactory {
 public:
  std::shared_ptr<MainViewFactory> mainViewFactory() override { return std::make_shared<TestHomeMainViewFactory>(); }
};

class ScreenTree {
 public:
  static constexpr const char* kEmail = "ana@example.com";
  static constexpr const char* kPassword = "correct horse";

  struct Options {
    bool testHome;
  };

  ScreenTree() : ScreenTree(Options{false}) {}
  explicit ScreenTree(Options options);
  ~ScreenTree();
  ScreenTree(const ScreenTree&) = delete;
  ScreenTree& operator=(const ScreenTree&) = delete;

  // Builds the tree, puts the root view into the window, launches.
  void launch();

  // Where the tree is now, by what the window shows.
  bool onLanding() const;
  bool onMain() const;
  // The page shown over landing or over the window, if any.
  QWidget* page() const;
  // The highlighted side-menu tab's object name, or "" when none is.
  std::string highlightedTab() const;
  // The object name of the widget in main's content slot, or "" when it is empty.
  std::string contentName() const;
  // The requests the service saw, as "POST /auth/login", in order.
  std::vector<std::string> requests() const;
  // How many times the service saw `request` ("DELETE /places/:id").
  std::size_t requestCount(const std::string& request) const;
  // The title of the page shown, or "" when none is.
  std::string pageTitle() const;

  // From landing: opens the login page, types and submits.
  void logIn(const std::string& email, const std::string& password);
  // Logs in with the right password and waits for main with the home tab highlighted.
  bool signInToHome();
  // With the stand-in home: opens the account page over the window.
  bool openAccountPage();

  // The name of the control that has the keyboard, or "" when none has.
  std::string focusedName() const;
  // Keys to the window, one character at a time, as a keyboard sends them (Shift down and up
  // around a capital or a colon); the form's answers to each key (the core's renders) come in
  // before the next key, as they do at a typing pace.
  void typeKeys(const QString& text) const;
  // Tab until the control named `name` has the keyboard (a few presses at most).
  bool tabTo(const std::string& name) const;

  FakeHouseholdService service;
  std::shared_ptr<TestAppDependency> app;
  std::shared_ptr<RootRouting> root;
  ScreenWindow window;
};

}  // namespace pelmora::testing
