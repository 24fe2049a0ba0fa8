// The signed-in shell's screens through their holders: main's slots, the side menu and the crash
// alert; and the factories.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/screens/signin/AppKitLandingViewFactory.h"
#include "desktop/screens/home/AppKitHomeViewFactory.h"
#include "desktop/screens/shell/AppKitMainViewFactory.h"
#include "desktop/screens/home/AppKitSettingsViewFactory.h"
#include "desktop/screens/shell/AppKitRootViewFactory.h"
#include "desktop/screens/shell/CrashScreen.h"
#include "desktop/screens/shell/CrashViewHolder.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shell/MainViewHolder.h"
#include "desktop/screens/shell/SideMenuScreen.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "desktop/screens/shell/SideMenuViewHolder.h"
#include "tests/screens/RecordingDelegates.h"
#include "tests/screens/ScreenTestSupport.h"
#include "tests/support/NamedCase.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace pelmora::testing {
namespace {

// Children whose view is a plain named widget.
class NamedView : public NSViewRenderable {
 public:
  // Keeps the pointer as given, not a copy, so the string must outlive the view; every use here
  // passes a string literal.
  explicit NamedView(const char* name) : name_(name) {}
  // The tests compare a slot's child with a second makeNSView call, so they rely on OwnedView::get
  // handing back the widget made on the first call instead of running the lambda again.
  QWidget* makeNSView() override {
    return view_.get([this] {
      auto* view = new QWidget();
      view->setObjectName(name_);
      return view;
    });
  }

 private:
  const char* name_;
  // Holds the one widget this child hands out.
  OwnedView<QWidget> view_;
};

// Meets the SideMenuView interface with a null delegate and an empty render, so a bare named
// widget can fill main's tab-bar or content slot; the tests know it only by its object name.
class MenuChild final : public SideMenuView, public NamedView {
 public:
  using NamedView::NamedView;
  std::shared_ptr<SideMenuViewDelegate> delegate() const override { return nullptr; }
  void setDelegate(std::weak_ptr<SideMenuViewDelegate>) override {}
  void renderMenu(const SideMenuViewModel&) override {}
};

class CrashChild final : public CrashView, public NamedView {
 public:
  using NamedView::NamedView;
  std::shared_ptr<CrashViewDelegate> delegate() const override { return nullptr; }
  void setDelegate(std::weak_ptr<CrashViewDelegate>) override {}
  void renderCrash(const CrashViewModel&) override {}
};

// Across three window widths the sidebar stays at 172 pixels and the content gets the rest: at 960
// wide the content starts at x 172 and is 788 wide.
TEST(MainScreenTest, TheSidebarIsAlways172WideAndTheContentTakesTheRest) {
  MainViewHolder holder;
  auto delegate = std::make_shared<RecordingMainDelegate>();
  holder.setDelegate(delegate);
  ScreenWindow window;
  window.show(holder.makeNSView());
  // Two calls give the same widget, so the holder builds its screen once and keeps it.
  EXPECT_EQ(holder.makeNSView(), holder.makeNSView());
  for (int width : {700, 960, 1400}) {
    window.widget()->resize(width, 760);
    pumpEvents();
    EXPECT_EQ(holder.screen()->sidebar()->geometry(), QRect(0, 0, 172, 760));
    QWidget* content = holder.screen()->content();
    // The content's origin is mapped into the screen's coordinates before comparing, since the
    // content need not be a direct child of the screen.
    EXPECT_EQ(QRect(content->mapTo(holder.screen(), QPoint(0, 0)), content->size()), QRect(172, 0, width - 172, 760));
  }
  // Events are pumped after the render so that any posted call, didAppear included, would have
  // reached the recording delegate before the empty check.
  holder.renderMain(MainViewModel("x"));
  pumpEvents();
  EXPECT_TRUE(delegate->calls.empty()) << "main sends nothing, didAppear included";
  // After the loop the window is 1400 wide, so (600, 400) lies inside the content area, which must
  // show the panel colour.
  EXPECT_TRUE(sameColor(window.grab().pixelColor(600, 400), Tamsel::panel()));
}

TEST(MainScreenTest, SlotsHoldOneViewEachAndTheOverlayCoversEverything) {
  MainViewHolder holder;
  ScreenWindow window;
  window.show(holder.makeNSView());
  auto menu = std::make_shared<MenuChild>("menu");
  auto home = std::make_shared<MenuChild>("home");
  auto calendar = std::make_shared<MenuChild>("calendar");
  auto crash = std::make_shared<CrashChild>("crash");
  MainScreen& screen = *holder.screen();

  // The second showContent replaces the first; the checks below show the calendar child alone in
  // the content slot.
  holder.showTabBar(menu);
  holder.showContent(home);
  holder.showContent(calendar);
  pumpEvents();
  EXPECT_EQ(screen.sidebarChild(), menu->makeNSView());
  EXPECT_EQ(screen.contentChild(), calendar->makeNSView());
  // Only one direct child is left, so the replaced view is taken out rather than stacked under the
  // new one.
  EXPECT_EQ(screen.content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1);
  EXPECT_EQ(screen.contentChild()->geometry(), screen.content()->rect());

  // The overlay is measured against the whole screen, so it hides the sidebar as well as the
  // content.
  holder.showCrashOverlay(crash);
  pumpEvents();
  EXPECT_EQ(screen.overlay()->geometry(), screen.rect()) << "over the sidebar too";
  // The overlay is gone at once, with no events pumped, and both slot children are shown again.
  holder.hideCrashOverlay();
  EXPECT_EQ(screen.overlay(), nullptr);
  EXPECT_TRUE(screen.sidebarChild()->isVisible());
  EXPECT_TRUE(screen.contentChild()->isVisible());

  // A second clear on an empty slot must do nothing, and showing a null view leaves the slot empty
  // rather than failing.
  holder.clearContent();
  holder.clearContent();
  EXPECT_EQ(screen.contentChild(), nullptr);
  holder.showContent(nullptr);
  EXPECT_EQ(screen.contentChild(), nullptr);
}

// Four items, each an id, a title and an icon name; the id order here is the order the tests
// expect from itemIds and the tab names are built as "tab." plus the id.
std::vector<MenuItemVm> menuItems() {
  return {MenuItemVm("home", "Home", "house.fill"), MenuItemVm("calendar", "Calendar", "calendar"),
          MenuItemVm("groceries", "Groceries", "cart.fill"), MenuItemVm("budget", "Budget", "dollarsign.circle.fill")};
}

// A side menu holder wired to a recording delegate, its view placed by hand at 172 by 760 inside a
// frame, the size main's sidebar slot gives it.
struct Menu {
  Menu() {
    // The delegate is set before the view is made, so anything the holder sends from then on
    // reaches the recorder.
    holder->setDelegate(delegate);
    auto* frame = new QWidget();
    auto* view = holder->makeNSView();
    view->setParent(frame);
    view->setGeometry(0, 0, 172, 760);
    window.adopt(frame);
  }
  SideMenuScreen& screen() { return *holder->screen(); }
  // Finds a visible tab by its object name, such as "tab.home".
  SideMenuTab* tab(const char* name) { return window.findVisible<SideMenuTab>(name); }
  // Names of the tabs whose isSelected is true, in the screen's tab order; a correct render yields
  // zero or one name.
  std::vector<std::string> selected() {
    std::vector<std::string> names;
    for (auto* tab : screen().tabs()) {
      if (tab->isSelected()) names.push_back(tab->objectName().toStdString());
    }
    return names;
  }

  // Only the fixture keeps the delegate alive; resetting this pointer, as the swallowed-choices
  // test does, leaves the holder nothing to call.
  std::shared_ptr<RecordingSideMenuDelegate> delegate = std::make_shared<RecordingSideMenuDelegate>();
  std::shared_ptr<SideMenuViewHolder> holder = std::make_shared<SideMenuViewHolder>();
  ScreenWindow window;
};

// A model with no selection, or with an id that no item has, highlights nothing; "groceries"
// highlights exactly its tab.
TEST(SideMenuScreenTest, DrawsTheHighlightItIsGivenAndNothingElse) {
  Menu menu;
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), std::nullopt));
  EXPECT_TRUE(menu.selected().empty());
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "nowhere"));
  EXPECT_TRUE(menu.selected().empty());
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "groceries"));
  pumpEvents();
  EXPECT_EQ(menu.selected(), (std::vector<std::string>{"tab.groceries"}));
  // Three renders still leave four tabs in use, so each render replaces the tabs instead of adding
  // more.
  EXPECT_EQ(findInUse<SideMenuTab>(menu.window.widget()).size(), 4u) << "one tab per item after renders";
  EXPECT_EQ(findInUse<TamselLabel>(menu.window.widget(), "sidemenu.title").size(), 1u);
  EXPECT_EQ(menu.screen().itemIds(), (std::vector<std::string>{"home", "calendar", "groceries", "budget"}));
  EXPECT_EQ(menu.tab("tab.budget")->accessibleLabel(), "Budget");

  const QImage image = menu.window.grab();
  SideMenuTab* groceries = menu.tab("tab.groceries");
  const QRect selectedFace(groceries->mapTo(menu.window.widget(), QPoint()), groceries->size());
  // The sample is 50 pixels right of the selected tab's centre and 2 below its top, inside the
  // highlight, compared with a tolerance of 20 against the first select face colour.
  EXPECT_TRUE(sameColor(image.pixelColor(selectedFace.center().x() + 50, selectedFace.top() + 2),
                        Tamsel::selectFace().front(), 20))
      << colorAt(image, {selectedFace.center().x() + 50, selectedFace.top() + 2});
  // x 171 is the last column of the 172-pixel rail, where the rail line is drawn.
  EXPECT_TRUE(sameColor(image.pixelColor(171, 700), Tamsel::railLine())) << colorAt(image, {171, 700});
  // (86, 2) is the top middle of the rail, checked against the first rail colour with a tolerance
  // of 4.
  EXPECT_TRUE(sameColor(image.pixelColor(86, 2), Tamsel::rail().front(), 4)) << colorAt(image, {86, 2});
  menu.window.save("sidemenu");

  // A click reports the choice but does not move the highlight; only the next render does.
  menu.window.click(menu.tab("tab.calendar"));
  EXPECT_EQ(menu.delegate->calls, (std::vector<std::string>{"didSelect calendar"}));
  EXPECT_EQ(menu.selected(), (std::vector<std::string>{"tab.groceries"})) << "only the core moves the highlight";
  // Clicking the tab already selected still reports it.
  menu.window.click(menu.tab("tab.groceries"));
  EXPECT_EQ(menu.delegate->count("didSelect groceries"), 1u) << "the selected tab reports too";
  EXPECT_EQ(menu.delegate->count("didAppear"), 0u);
}

TEST(SideMenuScreenTest, HoverLightsPlainTabsOnly) {
  Menu menu;
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "home"));
  SideMenuTab* plain = menu.tab("tab.budget");
  SideMenuTab* selected = menu.tab("tab.home");
  // Enter events are sent straight to the tabs; the same point serves as local, window and screen
  // position since only the event's arrival matters.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(plain, &enter);
  QApplication::sendEvent(selected, &enter);
  pumpEvents();
  EXPECT_TRUE(plain->isHovering());
  // A hovered plain tab turns its text white; the selected tab ignores hover and keeps its look.
  EXPECT_EQ(plain->label()->textColor(), TamselShade::white());
  EXPECT_FALSE(selected->isHovering());
  menu.window.save("sidemenu-hover");
  QEvent leave(QEvent::Leave);
  // Leave undoes the hover and puts the label back on the rail glyph colour.
  QApplication::sendEvent(plain, &leave);
  EXPECT_FALSE(plain->isHovering());
  EXPECT_EQ(plain->label()->textColor(), Tamsel::railGlyph());
}

struct KeyCase {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // The positions the shortcut callback should receive; empty means it must not be called.
  std::vector<std::size_t> positions;
};

// gtest prints a parameter through this, so a failing case shows its name instead of raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class TabShortcutTest : public ::testing::TestWithParam<KeyCase> {};

// The window's shortcuts ask the signed-in screen for the tab at the digit's place (main knows
// which places name a tab); other chords pass.
TEST_P(TabShortcutTest, OnlyCtrlWithADigitAsksForTheTabAtItsPlace) {
  auto* main = new MainScreen();
  std::vector<std::size_t> asked;
  // Declared after `asked`, the window goes first at the end of the test, so the lambda never
  // outlives the vector it fills.
  main->setOnChooseTab([&asked](std::size_t position) { asked.push_back(position); });
  ScreenWindow window;
  window.adopt(main);
  window.key(GetParam().key, GetParam().modifiers);
  EXPECT_EQ(asked, GetParam().positions);
}

// Ctrl with digit n asks for position n minus one (Ctrl+4 gives 3, Ctrl+9 gives 8); Ctrl+0,
// Ctrl+Shift, Alt and no modifier ask for nothing.
INSTANTIATE_TEST_SUITE_P(Keys, TabShortcutTest,
                         ::testing::Values(KeyCase{"CtrlOne", Qt::Key_1, Qt::ControlModifier, {0}},
                                           KeyCase{"CtrlFour", Qt::Key_4, Qt::ControlModifier, {3}},
                                           KeyCase{"CtrlNine", Qt::Key_9, Qt::ControlModifier, {8}},
                                           KeyCase{
                                               "CtrlShiftOne", Qt::Key_1, Qt::ControlModifier | Qt::ShiftModifier, {}},
                                           KeyCase{"AltOne", Qt::Key_1, Qt::AltModifier, {}},
                                           KeyCase{"PlainOne", Qt::Key_1, Qt::NoModifier, {}},
                                           KeyCase{"CtrlZero", Qt::Key_0, Qt::ControlModifier, {}}),
                         CaseName());

// Minimised and brought back, the window gives the keyboard back to the control that had it: the
// screen showing again as the window returns is no page closing, which would send it to the menu.
TEST(MainScreenTest, AWindowBroughtBackKeepsTheKeyboardWhereItWas) {
  MainViewHolder holder;
  ScreenWindow window;
  window.show(holder.makeNSView());
  auto menu = std::make_shared<SideMenuViewHolder>();
  menu->renderMenu(SideMenuViewModel(menuItems(), "home"));
  auto home = std::make_shared<MenuChild>("home");
  // The button lives inside the content child's widget, so the focus under test sits in main's
  // content slot, not on the menu.
  auto* account = new QPushButton(QStringLiteral("Account"), home->makeNSView());
  holder.showTabBar(menu);
  holder.showContent(home);
  pumpEvents();
  account->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), account);

  QWidget* top = window.widget();
  // The active window is cleared between minimising and restoring so the return goes through the
  // same deactivation and activation the window manager would cause.
  top->showMinimized();
  pumpEvents();
  QApplication::setActiveWindow(nullptr);
  top->showNormal();
  QApplication::setActiveWindow(top);
  pumpEvents();
  EXPECT_EQ(QApplication::focusWidget(), account);
}

TEST(SideMenuScreenTest, TabsAreReachableByKeyboardAndKeepTheFocusAcrossRenders) {
  Menu menu;
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "home"));
  // Down moves the keyboard from Home to Calendar without choosing it; Space then chooses the
  // focused tab.
  menu.tab("tab.home")->setFocus(Qt::TabFocusReason);
  menu.window.key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget(), menu.tab("tab.calendar"));
  menu.window.key(Qt::Key_Space);
  EXPECT_EQ(menu.delegate->calls, (std::vector<std::string>{"didSelect calendar"}));
  // The render moves the highlight to Calendar; the keyboard must stay on the Calendar tab across
  // it, so Return chooses it a second time.
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "calendar"));
  pumpEvents();
  EXPECT_EQ(QApplication::focusWidget(), menu.tab("tab.calendar")) << "the new tab takes the focus over";
  menu.window.key(Qt::Key_Return);
  EXPECT_EQ(menu.delegate->count("didSelect calendar"), 2u);
}

// The program renders the menu (plain, then with Home) into a window not yet shown: the window's first
// layout, done as it shows and before any event is served, must already hold the four tabs, or the
// first frame shows an empty rail.
TEST(SideMenuScreenTest, TabsRenderedBeforeTheWindowShowsAreInPlaceWhenItShows) {
  auto holder = std::make_shared<SideMenuViewHolder>();
  QWidget frame;
  frame.resize(172, 760);
  // Both renders happen before the frame is shown, and the checks run right after show with no
  // events pumped, so the tabs must already be laid out by show itself.
  mountFilling(holder->makeNSView(), &frame);
  holder->renderMenu(SideMenuViewModel(menuItems(), std::nullopt));
  holder->renderMenu(SideMenuViewModel(menuItems(), "home"));
  frame.show();

  const QWidget* list = holder->screen()->tabList();
  ASSERT_EQ(holder->screen()->tabs().size(), 4u);
  for (const SideMenuTab* tab : holder->screen()->tabs()) {
    EXPECT_TRUE(tab->isVisible()) << tab->objectName().toStdString();
    // Each tab must lie wholly inside the list, which fails if the list was still sized for no
    // tabs when the window appeared.
    EXPECT_TRUE(list->rect().contains(tab->geometry()))
        << tab->objectName().toStdString() << " lies outside the list's " << list->height() << " pixels";
  }
}

// Under AddressSanitizer a choice reaching the freed delegate fails it too.
TEST(SideMenuScreenTest, WithTheDelegateGoneChoicesAreSwallowed) {
  Menu menu;
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "home"));
  // With the only strong reference gone, the click and the Return below must do nothing, and the
  // highlight stays on Home since no render followed.
  menu.delegate.reset();
  menu.window.click(menu.tab("tab.budget"));
  menu.tab("tab.home")->setFocus(Qt::TabFocusReason);
  menu.window.key(Qt::Key_Return);
  EXPECT_EQ(menu.selected(), (std::vector<std::string>{"tab.home"}));

  auto next = std::make_shared<RecordingSideMenuDelegate>();
  // A new delegate hears only clicks made after it is set; the two earlier choices are not
  // replayed to it.
  menu.holder->setDelegate(next);
  menu.window.click(menu.tab("tab.groceries"));
  EXPECT_EQ(next->calls, (std::vector<std::string>{"didSelect groceries"})) << "nothing kept for a later delegate";
}

// The entries are a list of tabs: Up and Down move the keyboard along them, stopping at the ends,
// and choose nothing; each reads as a tab.
TEST(SideMenuScreenTest, UpAndDownMoveBetweenTheTabs) {
  struct Case {
    const char* from;
    Qt::Key key;
    const char* to;
  };
  Menu menu;
  menu.holder->renderMenu(SideMenuViewModel(menuItems(), "home"));
  // The last two cases are the ends: Down on Budget and Up on Home leave the keyboard where it is.
  for (const Case& test :
       {Case{"tab.home", Qt::Key_Down, "tab.calendar"}, Case{"tab.groceries", Qt::Key_Down, "tab.budget"},
        Case{"tab.budget", Qt::Key_Up, "tab.groceries"}, Case{"tab.budget", Qt::Key_Down, "tab.budget"},
        Case{"tab.home", Qt::Key_Up, "tab.home"}}) {
    SCOPED_TRACE(std::string(test.from) + (test.key == Qt::Key_Up ? " Up" : " Down"));
    menu.tab(test.from)->setFocus(Qt::TabFocusReason);
    menu.window.key(test.key);
    EXPECT_EQ(QApplication::focusWidget(), menu.tab(test.to));
  }
  // Arrow keys only move the keyboard; none of the moves chose a tab.
  EXPECT_TRUE(menu.delegate->calls.empty());
  QAccessibleInterface* tab = QAccessible::queryAccessibleInterface(menu.tab("tab.calendar"));
  ASSERT_NE(tab, nullptr);
  // Screen readers must see each entry with the page tab role.
  EXPECT_EQ(tab->role(), QAccessible::PageTab);
}

// Builds a crash model from a phase string and a countdown, with the other fields fixed and the
// notified names empty unless given.
CrashViewModel crashModel(const char* phase, int countdown, std::vector<std::string> names = {}) {
  return CrashViewModel(phase, countdown, 30, std::move(names), {CrashDial("Mum", "+44 7700 900001")}, "112");
}

// A crash holder wired to a recording delegate before its view is made and shown, so the didAppear
// the view posts is recorded.
struct Crash {
  Crash() {
    holder->setDelegate(delegate);
    window.show(holder->makeNSView());
  }
  // Visible label texts first, then visible button titles in brackets, each group in findChildren
  // order; the expected lists below follow that order, not the on-screen layout.
  std::vector<std::string> texts() {
    std::vector<std::string> result;
    for (auto* label : holder->screen()->card()->findChildren<TamselLabel*>()) {
      if (label->isVisible()) result.push_back(label->text().toStdString());
    }
    for (auto* button : holder->screen()->card()->findChildren<TamselButton*>()) {
      if (button->isVisible()) result.push_back("[" + button->title().toStdString() + "]");
    }
    return result;
  }

  std::shared_ptr<RecordingCrashDelegate> delegate = std::make_shared<RecordingCrashDelegate>();
  std::shared_ptr<CrashViewHolder> holder = std::make_shared<CrashViewHolder>();
  ScreenWindow window;
};

struct CrashCase {
  const char* name;
  CrashViewModel viewModel;
  std::vector<std::string> texts;
};

void PrintTo(const CrashCase& c, std::ostream* out) { *out << c.name; }

class CrashPageTest : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashPageTest, ShowsThePageOfThePhase) {
  Crash crash;
  crash.holder->renderCrash(GetParam().viewModel);
  // The same model is rendered twice to prove a repeat render rebuilds nothing extra.
  crash.holder->renderCrash(GetParam().viewModel);
  pumpEvents();
  EXPECT_EQ(crash.texts(), GetParam().texts) << "one page, however often it is rendered";
  crash.window.save(QString("crash-") + GetParam().name);
}

const std::vector<std::string> kAnswers{"[I'm OK]", "[I was in a crash but I'm OK]", "[I need help]"};

// The expected texts of the detecting page: the question, the given subtitle, then the three
// answers.
std::vector<std::string> detecting(const char* subtitle) {
  std::vector<std::string> texts{"Are you OK?", subtitle};
  texts.insert(texts.end(), kAnswers.begin(), kAnswers.end());
  return texts;
}

// A positive countdown shows "in Ns"; zero, or a phase the screen does not know, falls back to the
// detecting page with the general crash line. The alerted page joins the names after "Notified: ",
// the okay page shows them bare, and both drop the names line when there are none.
INSTANTIATE_TEST_SUITE_P(
    Phases, CrashPageTest,
    ::testing::Values(
        CrashCase{"Counting", crashModel("detecting", 30), detecting("Alerting your emergency contacts in 30s")},
        CrashCase{"LastSecond", crashModel("detecting", 1), detecting("Alerting your emergency contacts in 1s")},
        CrashCase{"CountedOut", crashModel("detecting", 0), detecting("We think you may have been in a crash.")},
        CrashCase{"UnknownPhase", crashModel("later", 0), detecting("We think you may have been in a crash.")},
        CrashCase{"Alerted",
                  crashModel("alerted", 0, {"Mum", "Sam"}),
                  {"Emergency contacts alerted", "Notified: Mum, Sam", "[I'm safe now]"}},
        CrashCase{"AlertedNobody", crashModel("alerted", 0), {"Emergency contacts alerted", "[I'm safe now]"}},
        CrashCase{"OkayNotified",
                  crashModel("okay_notified", 0, {"Mum", "Sam"}),
                  {"Your family knows you're OK", "Mum, Sam", "[Done]"}},
        CrashCase{"OkayNotifiedNobody", crashModel("okay_notified", 0), {"Your family knows you're OK", "[Done]"}}),
    CaseName());

TEST(CrashScreenTest, AnswersReachTheDelegateAndDidAppearIsPostedOnce) {
  Crash crash;
  // Only didAppear is recorded so far, though no answer has been shown yet.
  EXPECT_EQ(crash.delegate->calls, (std::vector<std::string>{"didAppear"})) << "posted by makeNSView";
  crash.holder->renderCrash(crashModel("detecting", 12));
  pumpEvents();
  crash.window.click(crash.window.findVisible("crash.I'm OK"));
  crash.window.click(crash.window.findVisible("crash.I was in a crash but I'm OK"));
  crash.window.click(crash.window.findVisible("crash.I need help"));
  crash.holder->renderCrash(crashModel("alerted", 0, {"Mum"}));
  pumpEvents();
  crash.window.click(crash.window.findVisible("crash.I'm safe now"));
  crash.holder->renderCrash(crashModel("okay_notified", 0, {"Mum"}));
  pumpEvents();
  crash.window.click(crash.window.findVisible("crash.Done"));
  EXPECT_EQ(crash.delegate->calls, (std::vector<std::string>{"didAppear", "didTapImOk", "didTapCrashButOk",
                                                             "didTapNeedHelp", "didTapImSafe", "didTapImSafe"}));
  const QImage image = crash.window.grab();
  const QColor veil =
      over(TamselShade::withAlpha(Tamsel::ink(), 0.92), crash.window.widget()->palette().window().color());
  EXPECT_TRUE(sameColor(image.pixelColor(20, 20), veil)) << colorAt(image, {20, 20});
}

// The countdown ticks every second: its line changes, the answers stay, and so does the keyboard.
TEST(CrashScreenTest, ATickOfTheCountdownKeepsTheAnswersAndTheKeyboardOnThem) {
  Crash crash;
  crash.holder->renderCrash(crashModel("detecting", 12));
  pumpEvents();
  // A QPointer turns to null if the button is deleted, so the second assert below catches a tick
  // that rebuilt the answers.
  QPointer<QWidget> answer = crash.window.findVisible("crash.I need help");
  ASSERT_NE(answer, nullptr);
  answer->setFocus(Qt::TabFocusReason);
  crash.holder->renderCrash(crashModel("detecting", 11));
  pumpEvents();
  EXPECT_EQ(crash.texts(), detecting("Alerting your emergency contacts in 11s"));
  ASSERT_NE(answer, nullptr);
  // The keyboard is still on the same answer object, not on a copy made by the new render.
  EXPECT_EQ(QApplication::focusWidget(), answer.data());
}

// The crash unit resolves and main takes the alert away, all inside the answer's click.
class ResolvingCrashDelegate final : public CrashViewDelegate {
 public:
  // Holds main by reference; the test that makes it keeps main alive for its whole run.
  explicit ResolvingCrashDelegate(MainViewHolder& main) : main_(main) {}
  void didAppear() override {}
  void willDisappear() override {}
  // Hides the overlay from inside the click handler that the overlay's own button is still
  // running.
  void didTapImOk() override { main_.hideCrashOverlay(); }
  void didTapCrashButOk() override {}
  void didTapNeedHelp() override {}
  void didTapImSafe() override {}

 private:
  MainViewHolder& main_;
};

TEST(CrashScreenTest, TheAlertMayGoAwayFromInsideItsOwnAnswer) {
  MainViewHolder main;
  ScreenWindow window;
  window.show(main.makeNSView());
  auto crash = std::make_shared<CrashViewHolder>();
  auto delegate = std::make_shared<ResolvingCrashDelegate>(main);
  crash->setDelegate(delegate);
  main.showCrashOverlay(crash);
  // A QPointer to the overlay, to see whether the widget outlives its removal from main.
  QPointer<QWidget> alert = main.screen()->overlay();
  crash->renderCrash(crashModel("detecting", 30));
  pumpEvents();
  window.click(window.findVisible("crash.I'm OK"));
  EXPECT_EQ(main.screen()->overlay(), nullptr);
  // Main let go of the overlay, but the widget survives because the crash holder still owns it.
  EXPECT_FALSE(alert.isNull()) << "still its holder's";
  crash.reset();
  // Releasing the holder may hide the widget at once and delete it later, which is why the next
  // line pumps events until it is gone.
  EXPECT_TRUE(alert.isNull() || !alert->isVisible()) << "released with its holder";
  EXPECT_TRUE(pumpEventsUntil([&] { return alert.isNull(); }));
}

// didAppear is posted, not called inside makeNSView, and a holder released before events are
// served never delivers it.
TEST(CrashScreenTest, DidAppearIsPostedAfterTheCallAndDroppedWithTheHolder) {
  auto delegate = std::make_shared<RecordingCrashDelegate>();
  auto holder = std::make_shared<CrashViewHolder>();
  holder->setDelegate(delegate);
  holder->makeNSView();
  EXPECT_TRUE(delegate->calls.empty());
  holder.reset();
  pumpEvents();
  EXPECT_TRUE(delegate->calls.empty());
}

TEST(ViewFactoriesTest, EveryCallMakesANewObject) {
  AppKitRootViewFactory root;
  // Each factory call, and each sub-factory getter, yields a distinct object, so no holder or
  // factory is shared between callers.
  EXPECT_NE(root.create(), root.create());
  EXPECT_NE(root.landingViewFactory(), root.landingViewFactory());
  EXPECT_NE(root.mainViewFactory(), root.mainViewFactory());
  auto landing = root.landingViewFactory();
  EXPECT_NE(landing->create(), landing->create());
  EXPECT_NE(landing->loginViewFactory()->create(), landing->loginViewFactory()->create());
  EXPECT_NE(landing->signUpViewFactory(), landing->signUpViewFactory());
  auto main = root.mainViewFactory();
  EXPECT_NE(main->create(), main->create());
  EXPECT_NE(main->sideMenuViewFactory()->create(), main->sideMenuViewFactory()->create());
  EXPECT_NE(main->crashViewFactory()->create(), main->crashViewFactory()->create());
  EXPECT_NE(main->homeViewFactory(), main->homeViewFactory());
  EXPECT_NE(main->calendarViewFactory(), main->calendarViewFactory());
  EXPECT_NE(main->groceriesViewFactory(), main->groceriesViewFactory());
  EXPECT_NE(main->budgetViewFactory(), main->budgetViewFactory());
}

TEST(ViewFactoriesTest, EveryHolderHandsOutAWidget) {
  AppKitRootViewFactory root;
  auto landing = root.landingViewFactory();
  auto main = root.mainViewFactory();
  std::vector<std::shared_ptr<ViewControllable>> holders{root.create(),
                                                         landing->create(),
                                                         landing->loginViewFactory()->create(),
                                                         landing->signUpViewFactory()->create(),
                                                         main->create(),
                                                         main->sideMenuViewFactory()->create(),
                                                         main->crashViewFactory()->create(),
                                                         main->homeViewFactory()->create(),
                                                         main->homeViewFactory()->settingsViewFactory()->create(),
                                                         main->calendarViewFactory()->create(),
                                                         main->groceriesViewFactory()->create(),
                                                         main->budgetViewFactory()->create()};
  // Every holder, one from each factory reachable from the root, must hand out a non-null widget.
  for (const auto& holder : holders) EXPECT_NE(viewOf(holder), nullptr);
}

TEST(ViewFactoriesDeathTest, TheScreenlessHomeChildrenStopTheProgram) {
  AppKitHomeViewFactory home;
  EXPECT_DEATH(home.sampleDetailViewFactory(), "Detail modal not yet ported");
  EXPECT_DEATH(home.locationMapViewFactory(), "Map modal not yet ported");
}

}  // namespace
}  // namespace pelmora::testing
