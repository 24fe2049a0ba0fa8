/*
 * Builds the whole program with RootBuilder against a fake service that holds one known user, and
 * shows its root view in a ScreenWindow. Tests can then ask what is visible (landing or main, the
 * shown page and its title, the highlighted tab, the content child, the focused control) and take
 * user-level steps such as logging in, tabbing and typing keys. With options.testHome set, the
 * home and settings screens become bare panels with one button each, so a test can reach the
 * account page and sign out without the real screens. The service's requests come back as "method
 * path" lines. launch has to run before any query or step.
 */
#include "tests/screens/ScreenTree.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/home/AppKitHomeViewFactory.h"
#include "desktop/screens/home/AppKitSettingsViewFactory.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace pelmora::testing {
namespace {

// A panel with one kit button in its top-left corner.
QWidget* panelWithButton(const char* name, const QString& title, std::function<void()> action) {
  // The button's object name joins the panel name and the title: ("testHome", "Account") gives
  // "testHome.Account", the name openAccountPage looks for.
  auto* panel = new FilledView(Tamsel::panel());
  panel->setObjectName(name);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(24, 24, 24, 24);
  auto* button = new TamselButton(title, TamselButtonVariant::secondary, TamselSize::regular, false, std::move(action));
  button->setObjectName(QString(name) + "." + title);
  column->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
  // The stretch below the button takes the spare height, so the button stays in the top-left
  // corner at its own size.
  column->addStretch(1);
  return panel;
}

// A settings holder that renders nothing and ignores show and hide requests. Its one behaviour is
// the Sign out button, which sends didTapSignOut to the delegate through delegateAction.
class TestSettingsViewHolder final : public SettingsView,
                                     public NSViewRenderable,
                                     public std::enable_shared_from_this<TestSettingsViewHolder> {
 public:
  std::shared_ptr<SettingsViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<SettingsViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderSettings(const SettingsViewModel&) override {}
  void showHousehold(std::shared_ptr<HouseholdViewControllable>) override {}
  void hideHousehold() override {}
  void showPlaces(std::shared_ptr<ManagePlacesViewControllable>) override {}
  void hidePlaces() override {}
  QWidget* makeNSView() override {
    return view_.get([this] {
      // shared_from_this requires the holder to be owned by a shared_ptr. The factory's
      // make_shared gives it that owner, and a holder created any other way would fail here.
      return panelWithButton("testSettings", "Sign out",
                             delegateAction(shared_from_this(), [](SettingsViewDelegate& d) { d.didTapSignOut(); }));
    });
  }

 private:
  WeakListener<SettingsViewDelegate> delegate_;
  OwnedView<QWidget> view_;
};

class TestSettingsViewFactory final : public AppKitSettingsViewFactory {
 public:
  std::shared_ptr<SettingsView> create() override { return std::make_shared<TestSettingsViewHolder>(); }
};

class TestHomeViewHolder final : public HomeView,
                                 public NSViewRenderable,
                                 public std::enable_shared_from_this<TestHomeViewHolder> {
 public:
  std::shared_ptr<HomeViewDelegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<HomeViewDelegate> delegate) override { delegate_.set(std::move(delegate)); }
  void renderHome(const HomeViewModel&) override {}
  void showDetail(std::shared_ptr<SampleDetailViewControllable>) override {}
  void hideDetail() override {}
  void showLocationMap(std::shared_ptr<LocationMapViewControllable>) override {}
  void hideLocationMap() override {}
  // Only this file's settings holder is presented; any other child fails the cast and is dropped
  // silently. The modal's Done button sends didTapBack to the settings delegate, not to this
  // holder's.
  void showSettings(std::shared_ptr<SettingsViewControllable> child) override {
    auto settings = std::dynamic_pointer_cast<TestSettingsViewHolder>(child);
    if (!settings) return;
    presenter_.present(settings->makeNSView(), "Account", "Done",
                       delegateAction(settings, [](SettingsViewDelegate& d) { d.didTapBack(); }), nullptr);
  }
  void hideSettings() override { presenter_.dismiss(); }
  void openSystemSettings() override {}
  QWidget* makeNSView() override {
    QWidget* view = view_.get([this] {
      return panelWithButton("testHome", "Account",
                             delegateAction(shared_from_this(), [](HomeViewDelegate& d) { d.didTapAccount(); }));
    });
    // Each call makes this view the presenter's host for the modal that showSettings presents.
    presenter_.setHost(view);
    return view;
  }

 private:
  WeakListener<HomeViewDelegate> delegate_;
  ModalPresenter presenter_;
  OwnedView<QWidget> view_;
};

class TestHomeViewFactory final : public AppKitHomeViewFactory {
 public:
  std::shared_ptr<HomeView> create() override { return std::make_shared<TestHomeViewHolder>(); }
  std::shared_ptr<SettingsViewFactory> settingsViewFactory() override {
    return std::make_shared<TestSettingsViewFactory>();
  }
};

// Picks the root view factory that swaps in the test home and settings panels only when testHome
// is set.
std::shared_ptr<RootViewFactory> viewsFor(const ScreenTree::Options& options) {
  if (options.testHome) return std::make_shared<TestHomeRootViewFactory>();
  return std::make_shared<AppKitRootViewFactory>();
}

}  // namespace

std::shared_ptr<HomeViewFactory> TestHomeMainViewFactory::homeViewFactory() {
  return std::make_shared<TestHomeViewFactory>();
}

ScreenTree::ScreenTree(Options options)
    : app(std::make_shared<TestAppDependency>(viewsFor(options), nullptr, service.baseUrl())) {
  // The only account, and the one that signInToHome logs into.
  service.addUser(kEmail, kPassword, "Ana");
}

ScreenTree::~ScreenTree() {
  if (root) root->deinit();
  root.reset();
  // Requests cancelled on the way out report back through the main queue.
  pumpEvents();
}

void ScreenTree::launch() {
  root = RootBuilder(app).build();
  // The root's view is put into the window and made active before root->launch runs.
  window.show(viewOf(root->viewControllable()));
  root->launch();
  pumpEvents();
}

// A visible landing counts only while no main screen is visible as well.
bool ScreenTree::onLanding() const { return window.findVisible("landing") != nullptr && !onMain(); }

bool ScreenTree::onMain() const { return window.findVisible("main") != nullptr; }

// Returns the first visible nav screen in findChildren order. When several are visible, that order
// decides, not which one lies on top.
QWidget* ScreenTree::page() const {
  for (auto* page : window.widget()->findChildren<TamselNavScreen*>()) {
    if (page->isVisible()) return page;
  }
  return nullptr;
}

// Returns an empty string when no visible tab is selected.
std::string ScreenTree::highlightedTab() const {
  for (auto* tab : window.widget()->findChildren<SideMenuTab*>()) {
    if (tab->isVisible() && tab->isSelected()) return tab->objectName().toStdString();
  }
  return "";
}

std::string ScreenTree::contentName() const {
  auto* main = window.findVisible<MainScreen>("main");
  if (main == nullptr || main->contentChild() == nullptr) return "";
  return main->contentChild()->objectName().toStdString();
}

std::vector<std::string> ScreenTree::requests() const {
  std::vector<std::string> lines;
  for (const FakeRequestRecord& request : service.requests()) lines.push_back(request.method + " " + request.path);
  return lines;
}

// Lines are matched whole, so the argument needs both the method and the path; a method alone
// matches nothing.
std::size_t ScreenTree::requestCount(const std::string& request) const {
  const auto lines = requests();
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), request));
}

std::string ScreenTree::pageTitle() const {
  auto* shown = qobject_cast<TamselNavScreen*>(page());
  return shown != nullptr ? shown->bar()->titleLabel()->text().toStdString() : "";
}

// Does not wait for the answer. signInToHome pumps until the home tab is highlighted.
void ScreenTree::logIn(const std::string& email, const std::string& password) {
  window.click(window.findVisible("landing.logIn"));
  window.type(window.findVisible<QLineEdit>("login.email"), QString::fromStdString(email));
  window.type(window.findVisible<QLineEdit>("login.password"), QString::fromStdString(password));
  window.click(window.findVisible("login.submit"));
}

std::string ScreenTree::focusedName() const {
  const QWidget* focused = QApplication::focusWidget();
  return focused != nullptr ? focused->objectName().toStdString() : "";
}

void ScreenTree::typeKeys(const QString& text) const {
  for (const QChar character : text) {
    // Shift is sent only with capitals and ':'; every other character goes unshifted.
    const bool shifted = character.isUpper() || character == ':';
    QTest::keyClick(window.widget()->windowHandle(), character.toLatin1(),
                    shifted ? Qt::ShiftModifier : Qt::NoModifier);
    pumpEvents();
  }
}

bool ScreenTree::tabTo(const std::string& name) const {
  // Sends at most 8 Tab presses and returns false if focus never reaches the name, for example
  // when the control is more than 8 stops away.
  for (int i = 0; i < 8 && focusedName() != name; ++i) window.key(Qt::Key_Tab);
  return focusedName() == name;
}

bool ScreenTree::signInToHome() {
  logIn(kEmail, kPassword);
  // True once tab.home is highlighted, false when pumpEventsUntil's default 20-second bound runs
  // out.
  return pumpEventsUntil([this] { return highlightedTab() == "tab.home"; });
}

// Returns false when the Account button is not visible, as when the test home is not in use. On
// success, it only means that some nav screen is visible after the click, not a particular one.
bool ScreenTree::openAccountPage() {
  auto* account = window.findVisible("testHome.Account");
  if (account == nullptr) return false;
  window.click(account);
  return page() != nullptr;
}

}  // namespace pelmora::testing
