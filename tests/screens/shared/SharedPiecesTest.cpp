// The pieces every screen uses: the core's main queue on the event loop, the root view holder,
// the modal presenter and the shared layout views.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/screens/shared/EqualColumns.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/RowButton.h"
#include "desktop/screens/shell/RootViewHolder.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "platform/async/MainExecutor.h"
#include "tests/screens/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::testing {
namespace {

// Three closures are posted from a second thread; each one notes whether it runs off the main
// thread.
TEST(QtMainQueueTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadInOrder) {
  std::vector<int> ran;
  std::atomic<bool> offMain{false};
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i) {
      MainExecutor::immediate().post([&ran, &offMain, i] {
        if (!MainExecutor::isMainThread()) offMain = true;
        ran.push_back(i);
      });
    }
  });
  // join makes sure all three posts have been made before anything is checked.
  poster.join();
  // The main thread was blocked in join and no events were pumped, so none of the work can have
  // run yet.
  EXPECT_TRUE(ran.empty()) << "posted work waits for the event loop";
  // The vector is written only by the posted work, which the last check shows runs on the main
  // thread.
  EXPECT_TRUE(pumpEventsUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(offMain);
}

// The Qt queued call and the repaint request are posted first, yet the core's two pieces of work
// are expected to run before them.
TEST(QtMainQueueTest, PostedWorkGoesAheadOfPendingRepaintsAndQueuedCalls) {
  QWidget widget;
  std::vector<std::string> ran;
  QObject qtSide;
  QMetaObject::invokeMethod(
      &qtSide, [&] { ran.push_back("qt"); }, Qt::QueuedConnection);
  // The repaint request adds nothing to ran; it only has to be waiting in the queue ahead of the
  // core's work.
  QCoreApplication::postEvent(&widget, new QEvent(QEvent::UpdateRequest));
  MainExecutor::immediate().post([&] { ran.push_back("core 1"); });
  MainExecutor::immediate().post([&] { ran.push_back("core 2"); });
  EXPECT_TRUE(pumpEventsUntil([&] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<std::string>{"core 1", "core 2", "qt"}));
}

TEST(QtMainQueueTest, PostedWorkRunsAsATurnOfItsOwn) {
  int depthInside = -1;
  // depth() is read from inside the posted work, while it runs.
  MainExecutor::immediate().post([&] { depthInside = MainExecutor::depth(); });
  pumpEvents();
  // A depth of 1 is expected: the work runs one level deep, in its own turn, not nested in
  // another.
  EXPECT_EQ(depthInside, 1);
}

// A view holder that hands out a plain widget, or one that cannot give a view at all.
class PlainHolder final : public LandingView, public NSViewRenderable {
 public:
  std::shared_ptr<LandingViewDelegate> delegate() const override { return nullptr; }
  void setDelegate(std::weak_ptr<LandingViewDelegate>) override {}
  void renderLanding(const LandingViewModel&) override {}
  void showLogin(std::shared_ptr<LoginViewControllable>) override {}
  void hideLogin() override {}
  void showSignUp(std::shared_ptr<SignUpViewControllable>) override {}
  void hideSignUp() override {}
  // The comparisons with root.current() need the same widget on each call, and the view built once
  // is handed out again.
  QWidget* makeNSView() override {
    return view.get([] { return new QWidget(); });
  }
  OwnedView<QWidget> view;
};

// Implements MainView but not NSViewRenderable, so the root has no view it could take from it.
class ViewlessHolder final : public MainView {
 public:
  std::shared_ptr<MainViewDelegate> delegate() const override { return nullptr; }
  void setDelegate(std::weak_ptr<MainViewDelegate>) override {}
  void renderMain(const MainViewModel&) override {}
  void showHouseholdNotice(const std::string&) override {}
  void showTabBar(std::shared_ptr<SideMenuViewControllable>) override {}
  void showContent(std::shared_ptr<ViewControllable>) override {}
  void clearContent() override {}
  void showCrashOverlay(std::shared_ptr<CrashViewControllable>) override {}
  void hideCrashOverlay() override {}
};

// Counts only direct children that are visible; each visible one adds one.
int visibleChildren(QWidget* container) {
  int count = 0;
  for (auto* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) count += child->isVisible();
  return count;
}

TEST(RootViewHolderTest, ShowsOneChildAtATimeOnThePanel) {
  RootViewHolder root;
  ScreenWindow window;
  window.show(root.makeNSView());
  // Asking the root for its view twice gives the same widget.
  EXPECT_EQ(root.makeNSView(), root.makeNSView());
  EXPECT_EQ(root.current(), nullptr);
  // With nothing shown, the window's centre shows the panel colour.
  EXPECT_TRUE(sameColor(window.grab().pixelColor(480, 380), Tamsel::panel())) << colorAt(window.grab(), {480, 380});

  auto landing = std::make_shared<PlainHolder>();
  auto other = std::make_shared<PlainHolder>();
  root.showLanding(landing);
  EXPECT_EQ(root.current(), landing->makeNSView());
  // The second landing takes the place of the first; the count below shows the first is no longer
  // visible.
  root.showLanding(other);
  EXPECT_EQ(root.current(), other->makeNSView());
  EXPECT_EQ(visibleChildren(root.makeNSView()), 1);
  // The window is 960 by 760.
  EXPECT_EQ(root.current()->size(), QSize(960, 760)) << "the child fills the window";

  root.showMain(std::make_shared<ViewlessHolder>());
  EXPECT_EQ(root.current(), other->makeNSView()) << "a child without a view changes nothing";

  // Both are removed; the main one never gave a view.
  root.removeMain();
  root.removeLanding();
  EXPECT_EQ(root.current(), nullptr);
  EXPECT_EQ(visibleChildren(root.makeNSView()), 0);
}

TEST(ModalPresenterTest, APageCoversTheWholeWindowOneAtATime) {
  ScreenWindow window;
  auto* host = new QWidget();
  window.adopt(host);
  ModalPresenter presenter;

  // Presenting before setHost has nowhere to put the page; the label stays owned by this test's
  // stack.
  QLabel lost("lost");
  presenter.present(
      &lost, "Nowhere", "Cancel", [] {}, nullptr);
  EXPECT_EQ(presenter.page(), nullptr) << "nothing is shown before the holder's view was asked for";

  presenter.setHost(host);
  int backs = 0;
  presenter.present(
      new QLabel("first"), "First", "Cancel", [&] { ++backs; }, nullptr);
  // A QPointer turns null if the page is deleted, so the later check holds whether the page is
  // deleted or hidden.
  QPointer<TamselNavScreen> first = presenter.page();
  // A second present takes the place of the first page.
  presenter.present(
      new QLineEdit(), "New item", "Cancel", [&] { ++backs; }, new NavBarTextButton("Save", true, [] {}));
  pumpEvents();
  ASSERT_NE(presenter.page(), nullptr);
  EXPECT_TRUE(first == nullptr || !first->isVisible()) << "the first page is gone";
  EXPECT_EQ(presenter.page()->parentWidget(), window.widget()) << "the page lies over the window's content";
  EXPECT_EQ(presenter.page()->geometry(), window.widget()->rect());
  EXPECT_EQ(QApplication::focusWidget(), presenter.page()->findChild<QLineEdit*>()) << "its field takes the keyboard";

  // Back only calls the given callback; the page stays until dismiss is called.
  window.click(presenter.page()->bar()->backButton());
  EXPECT_EQ(backs, 1);
  EXPECT_NE(presenter.page(), nullptr) << "the page stays until the core hides it";

  presenter.dismiss();
  // A second dismiss with no page shown is expected to change nothing.
  presenter.dismiss();
  pumpEvents();
  EXPECT_EQ(presenter.page(), nullptr);
  // The page widgets are deleted in a later turn, so the check pumps events until none is left.
  EXPECT_TRUE(pumpEventsUntil([&] { return window.widget()->findChildren<TamselNavScreen*>().empty(); }));
}

// A page that closes while one of its fields has the keyboard: the keyboard goes back at once and
// the page is hidden at once, but the field stays a moment, in the page, in the window. A screen
// reader speaks the control that has the keyboard now by comparing it with the one it spoke last,
// whose parent it asks for; a field already gone would leave it silent.
TEST(ModalPresenterTest, AClosedPagesFieldOutlivesTheMoveOfTheKeyboardForAMoment) {
  ScreenWindow window;
  auto* host = new QWidget();
  // The opener holds the keyboard before the page opens, so there is somewhere for it to go back
  // to.
  auto* opener = new TamselButton("Open", TamselButtonVariant::secondary, TamselSize::regular, false, {}, host);
  window.adopt(host);
  opener->setFocus(Qt::TabFocusReason);
  ModalPresenter presenter;
  presenter.setHost(host);
  presenter.present(
      new QLineEdit(), "Item", "Cancel", [] {}, nullptr);
  // QPointer lets the test see when the field is deleted later on.
  QPointer<QLineEdit> field = presenter.page()->findChild<QLineEdit*>();
  ASSERT_TRUE(field != nullptr && field->hasFocus());
  QPointer<QWidget> page = presenter.page();

  presenter.dismiss();
  EXPECT_TRUE(pumpEventsUntil([&] { return opener->hasFocus(); })) << "the keyboard is back on what opened the page";
  // Right after the keyboard moved back, the field still exists.
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->isVisible());
  EXPECT_EQ(field->window(), window.widget());
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(field.data());
  ASSERT_NE(read, nullptr);
  // The field's accessible parent still lists it among its children.
  ASSERT_NE(read->parent(), nullptr);
  EXPECT_GE(read->parent()->indexOfChild(read), 0) << "the field is still in the window's tree";
  // Yet out of the place it had: nothing the window shows counts the page among its parts.
  QAccessibleInterface* content = QAccessible::queryAccessibleInterface(window.widget());
  // The window's accessible children no longer include the page itself.
  for (int i = 0; i < content->childCount(); ++i) EXPECT_NE(content->child(i)->object(), page.data());
  EXPECT_TRUE(pumpEventsUntil([&] { return field == nullptr; })) << "and goes a moment later";
}

TEST(ModalPresenterTest, AHostInNoWindowTakesThePageItself) {
  QWidget host;
  // The host is in no window, so it is expected to hold the page itself.
  host.resize(300, 200);
  ModalPresenter presenter;
  presenter.setHost(&host);
  presenter.present(
      new QLabel("x"), "Alone", "Cancel", [] {}, nullptr);
  ASSERT_NE(presenter.page(), nullptr);
  EXPECT_EQ(presenter.page()->parentWidget(), &host);
  host.show();
  pumpEvents();
  // Once shown, the page is expected to cover all of the host.
  EXPECT_EQ(presenter.page()->geometry(), host.rect());
}

TEST(ModalPresenterTest, ThePageGoesWithItsPresenter) {
  ScreenWindow window;
  auto* host = new QWidget();
  window.adopt(host);
  QPointer<TamselNavScreen> page;
  {
    ModalPresenter presenter;
    presenter.setHost(host);
    presenter.present(
        new QLabel("x"), "Account", "Done", [] {}, nullptr);
    page = presenter.page();
    ASSERT_TRUE(page->isVisible());
  }
  EXPECT_TRUE(page.isNull() || !page->isVisible()) << "hidden at once";
  EXPECT_TRUE(pumpEventsUntil([&] { return page.isNull(); }));
}

TEST(SharedViewsTest, ModalFormStretchesRowsButNotButtons) {
  auto* field = new TamselFormField("Name", "Milk", "");
  auto* button = new TamselButton("Delete", TamselButtonVariant::destructive, TamselSize::regular, false);
  ScreenWindow window;
  window.adopt(modalForm({field, button}));
  // The form keeps 24 pixels between its edge and its rows.
  EXPECT_EQ(field->geometry().left(), 24) << "inside the form";
  EXPECT_EQ(field->geometry().top(), 24);
  // A 960 window is wider than a form reads well: the form keeps its width, centred.
  EXPECT_EQ(field->width(), kModalFormWidth - 48);
  // Buttons keep their natural width and stand at the left edge of the form.
  EXPECT_EQ(button->width(), button->sizeHint().width());
  EXPECT_EQ(button->geometry().left(), 24);
  // Below the form, the window shows the panel colour.
  EXPECT_TRUE(sameColor(window.grab().pixelColor(480, 700), Tamsel::panel()));
}

TEST(SharedViewsTest, FormFieldShowsItsValueAndIsFoundByItsLabel) {
  TamselFormField empty("Quantity", "1", "");
  TamselFormField filled("Note", "Optional", "Fresh");
  EXPECT_TRUE(empty.input()->field()->text().isEmpty());
  // An empty value shows the placeholder in place of text.
  EXPECT_EQ(empty.input()->field()->placeholderText(), "1");
  EXPECT_EQ(filled.input()->field()->text(), "Fresh");
  // The field's object name is its label, so it can be found by "Note".
  EXPECT_EQ(filled.findChild<QLineEdit*>("Note"), filled.input()->field());
}

TEST(SharedViewsTest, EqualColumnsAreEquallyWideWhateverTheirContent) {
  std::vector<QWidget*> views{new QLabel("a"), new QLabel("a much longer text than the others"), new QLabel("b")};
  EqualColumns columns(views, 12);
  columns.resize(612, 40);
  columns.show();
  pumpEvents();
  // 612 wide with two gaps of 12 leaves 588, which is 196 for each of the three columns, whatever
  // their text.
  EXPECT_EQ(views[0]->width(), 196);
  EXPECT_EQ(views[1]->width(), 196);
  EXPECT_EQ(views[2]->width(), 196);
  // QRect::right() is left + width - 1: the first column spans 0..195 and the second starts at
  // 208, so 208 - 195 - 1 = 12.
  EXPECT_EQ(views[1]->x() - views[0]->geometry().right() - 1, 12);

  EqualColumns none({}, 12);
  // With no views there is no layout at all.
  EXPECT_EQ(none.layout(), nullptr);
  QLabel* alone = new QLabel("x");
  EqualColumns one({alone}, 12);
  one.resize(300, 30);
  one.show();
  pumpEvents();
  // A single column takes the whole width and height.
  EXPECT_EQ(alone->geometry(), QRect(0, 0, 300, 30));
}

// Each bind of a row describes its entry once, and shows what that description says.
TEST(SharedViewsTest, ButtonRowsDescribeEachEntryOncePerBind) {
  // Counts, for each of the three indexes, how many times the list asks for that row's
  // description.
  std::vector<int> asked(3, 0);
  auto rowsNamed = [&asked](const QString& prefix) {
    return buttonRows(3, "Delete", [&asked, prefix](int index) {
      ++asked[static_cast<std::size_t>(index)];
      const QString name = prefix + QString::number(index);
      return ButtonRow{name, "", name, name + ".delete", [] {}};
    });
  };
  // Building the list binds each of the three rows once.
  TamselList list(rowsNamed("first."));
  list.resize(400, 400);
  EXPECT_EQ(asked, (std::vector<int>{1, 1, 1}));
  // A new source binds every row again, each with one more request.
  list.setSource(rowsNamed("second."));
  EXPECT_EQ(asked, (std::vector<int>{2, 2, 2}));
  ASSERT_NE(list.rowWidget(1), nullptr);
  // The row now shows the second source's name, and its button carries the matching name.
  EXPECT_EQ(list.rowWidget(1)->objectName(), "second.1");
  EXPECT_NE(list.rowWidget(1)->findChild<TamselButton*>("second.1.delete"), nullptr);
}

TEST(SharedViewsTest, TabChromePutsTheBarOverTheColumn) {
  auto* root = new QWidget();
  auto* bar = new TamselNavBar("Budget");
  auto* scroll = new QWidget();
  installTabChrome(root, bar, scroll);
  ScreenWindow window;
  window.adopt(root);
  // The bar fills the top of the 960-wide window at its fixed height.
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 960, TamselNavBar::kHeight));
  // The column takes the rest of the 760-high window below the bar.
  EXPECT_EQ(scroll->geometry(), QRect(0, TamselNavBar::kHeight, 960, 760 - TamselNavBar::kHeight));
}

}  // namespace
}  // namespace pelmora::testing
