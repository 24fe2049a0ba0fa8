/*
 * Tests the desktop window host on the platform's screen: where MainWindow places itself on a
 * first start, how it saves its frame under kFrameKey and restores it, the developer previews
 * chosen by name through DeveloperModes or PELMORA_DEMO_WINDOW, the menu bar and its keys, the
 * shell preview's entries, and PNG snapshots. HostWindowTest redirects the program's settings to a
 * temporary folder for each test. A frame written by one window can therefore be read by the next
 * window in the same test, and none of it carries over to other tests.
 */
#include "desktop/host/AppDelegate.h"
#include "desktop/host/DemoViews.h"
#include "desktop/host/DeveloperModes.h"
#include "desktop/host/MainWindow.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shell/SideMenuScreen.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "desktop/screens/budget/BudgetScreen.h"
#include "tests/host/TemporarySettings.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace pelmora::testing {
namespace {

// The program's settings go to a temporary folder for each test.
class HostWindowTest : public ::testing::Test {
 protected:
  // TemporarySettings sets the default format, path and names, so a plain QSettings() here reads
  // the same file the window writes.
  TemporarySettings settings_;
};

TEST_F(HostWindowTest, FirstStartIsCentredAtItsSizeAndTheNextRestoresTheFrame) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  {
    MainWindow window(new QWidget, 960);
    window.placeOnScreen();
    window.show();
    // With no saved frame, the content gets the width passed in, 960, and a height of 760.
    EXPECT_EQ(window.centralWidget()->size(), QSize(960, 760));
    // The frame's centre may differ from the screen's by up to 2 pixels, which allows for
    // rounding.
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - available.center().x()), 2) << "centred, to rounding";
    window.resize(800, 600);
    window.move(available.topLeft() + QPoint(30, 40));
    // Closing writes the frame, so the next window in this test restores 800x600 instead of
    // centring itself.
    window.close();  // keeps the frame
  }
  MainWindow next(new QWidget, 960);
  next.placeOnScreen();
  next.show();
  EXPECT_EQ(next.size(), QSize(800, 600));
  // A resize far below the minimum is clamped, so the content stays at least kMinimumWidth by
  // kMinimumHeight.
  next.resize(100, 100);
  EXPECT_GE(next.centralWidget()->width(), MainWindow::kMinimumWidth) << "never below the minimum";
  EXPECT_GE(next.centralWidget()->height(), MainWindow::kMinimumHeight);
}

// A move or resize is written while the window stays open: a kill or a crash right after keeps it.
TEST_F(HostWindowTest, TheFrameIsSavedAsItChangesNotOnlyOnClose) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  MainWindow window(new QWidget, 960);
  window.placeOnScreen();
  window.show();
  window.resize(820, 640);
  window.move(available.topLeft() + QPoint(50, 60));
  const QString key = QString::fromLatin1(MainWindow::kFrameKey);
  // The save can come after the move and resize events are handled, so the test waits up to five
  // seconds for the key to appear.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QSettings().contains(key); }, 5000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        // A new window restores the saved bytes on each try; the wait goes on until the saved
        // frame has the final 820x640 size and not one written earlier.
        MainWindow next(new QWidget, 960);
        return next.restoreGeometry(QSettings().value(key).toByteArray()) && next.size() == QSize(820, 640);
      },
      5000));
  EXPECT_TRUE(window.isVisible()) << "never closed";
}

// The narrower previews open at their own width, below the normal minimum, centred on the screen.
TEST_F(HostWindowTest, NarrowPreviewsOpenAtTheirWidthAndCentred) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // These three previews are narrower than the shell's 960, and each must keep its own width.
  for (const char* name : {"nav", "addtx", "budget"}) {
    SCOPED_TRACE(name);
    auto preview = DeveloperModes::preview(std::string(name));
    ASSERT_TRUE(preview.has_value());
    MainWindow window(preview->view, preview->contentWidth);
    window.placeOnScreen();
    window.show();
    EXPECT_EQ(window.centralWidget()->width(), preview->contentWidth);
    EXPECT_LE(std::abs(window.frameGeometry().center().x() - available.center().x()), 2) << "centred, to rounding";
  }
}

TEST_F(HostWindowTest, MenusReadAsOnTheDesktopAndQuitClosesTheWindow) {
  // The preview name is taken from the environment during launch. It is cleared right after, so
  // later tests start without it.
  setenv("PELMORA_DEMO_WINDOW", "nav", 1);
  AppDelegate delegate("http://127.0.0.1:1/api/v1");
  delegate.applicationDidFinishLaunching();
  unsetenv("PELMORA_DEMO_WINDOW");
  EXPECT_EQ(delegate.host(), nullptr) << "a preview starts no core";
  MainWindow* window = delegate.window();
  ASSERT_NE(window, nullptr);

  const QList<QAction*> top = window->menuBar()->actions();
  ASSERT_EQ(top.size(), 2);
  QStringList application;
  for (QAction* item : top[0]->menu()->actions()) {
    // Each item becomes its text, a space and its shortcut, or "-" for a separator, so one list
    // compares a whole menu. An item with no shortcut keeps the trailing space, as "Check for
    // Updates… " shows.
    application << (item->isSeparator() ? QStringLiteral("-")
                                        : item->text() + QLatin1Char(' ') + item->shortcut().toString());
  }
  EXPECT_EQ(application, (QStringList{QString::fromUtf8("Check for Updates\u2026 "), "-", "Hide Pelmora Ctrl+H", "-",
                                      "Quit Pelmora Ctrl+Q"}));
  QStringList edit;
  for (QAction* item : top[1]->menu()->actions()) {
    edit << (item->isSeparator() ? QStringLiteral("-") : item->text() + QLatin1Char(' ') + item->shortcut().toString());
  }
  // The ampersand marks the letter that opens the menu together with Alt.
  EXPECT_EQ(top[0]->menu()->title(), "&Pelmora") << "Alt+P opens it";
  EXPECT_EQ(top[1]->menu()->title(), "&Edit") << "Alt+E opens it";
  EXPECT_EQ(edit, (QStringList{"Undo Ctrl+Z", "Redo Ctrl+Shift+Z", "-", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V",
                               "Select All Ctrl+A"}));

  // The first item, Check for Updates, must open a visible child named "updates" that is
  // window-modal over the window.
  top[0]->menu()->actions()[0]->trigger();
  auto* updates = window->findChild<QWidget*>(QStringLiteral("updates"));
  ASSERT_NE(updates, nullptr);
  EXPECT_TRUE(updates->isVisible());
  EXPECT_EQ(updates->windowModality(), Qt::WindowModal);

  EXPECT_TRUE(window->isVisible());
  // The last item, Quit, must hide the window and leave the frame saved in the settings.
  top[0]->menu()->actions().last()->trigger();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(QSettings().contains(QString::fromLatin1(MainWindow::kFrameKey)));
}

// F10 opens the first menu and Alt with a title's letter its menu, from anywhere in the window.
TEST_F(HostWindowTest, F10AndAltWithALetterOpenTheMenus) {
  setenv("PELMORA_DEMO_WINDOW", "shell", 1);
  AppDelegate delegate("http://127.0.0.1:1/api/v1");
  delegate.applicationDidFinishLaunching();
  unsetenv("PELMORA_DEMO_WINDOW");
  MainWindow* window = delegate.window();
  ASSERT_NE(window, nullptr);
  // Key clicks go to the active window, so the test waits until the window is activated.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const QList<QAction*> top = window->menuBar()->actions();
  ASSERT_EQ(top.size(), 2);

  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QMenu* opens;
  };
  for (const Case& test : {Case{"F10", Qt::Key_F10, Qt::NoModifier, top[0]->menu()},
                           Case{"Alt+P", Qt::Key_P, Qt::AltModifier, top[0]->menu()},
                           Case{"Alt+E", Qt::Key_E, Qt::AltModifier, top[1]->menu()}}) {
    SCOPED_TRACE(test.name);
    // Keys are sent to the window handle rather than to one widget, so the menu keys are tested
    // for the window as a whole.
    QTest::keyClick(window->windowHandle(), test.key, test.modifiers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == test.opens; }, 10000));
    // The open menu is closed, and the test waits until no popup is left, so each case starts with
    // no menu open.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10000));
  }
}

TEST(PreviewTest, NamesChooseContentAndWidthAndAnythingElseIsTheNormalRun) {
  for (const auto& [name, width] : {std::pair{"budget", 700}, {"shell", 960}, {"nav", 420}, {"addtx", 460}}) {
    auto preview = DeveloperModes::preview(std::string(name));
    ASSERT_TRUE(preview.has_value()) << name;
    EXPECT_EQ(preview->contentWidth, width) << name;
    // The view here is not placed in a window, so the test deletes it itself.
    delete preview->view;
  }
  // Names must match exactly: "Budget" with a capital letter gives no preview, and no name at all
  // means the normal run.
  EXPECT_FALSE(DeveloperModes::preview(std::string("Budget")).has_value());
  EXPECT_FALSE(DeveloperModes::preview(std::nullopt).has_value());
}

TEST(PreviewTest, ShellSwapsItsContentForTheChosenEntry) {
  std::unique_ptr<QWidget> shell(DemoViews::shell());
  auto* main = qobject_cast<MainScreen*>(shell.get());
  ASSERT_NE(main, nullptr);
  EXPECT_NE(qobject_cast<BudgetScreen*>(main->contentChild()), nullptr);
  auto* menu = main->findChild<SideMenuScreen*>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->tabs().size(), 4U);

  // The second tab shows a placeholder whose label reads "Calendar", and the fourth tab brings the
  // budget screen back.
  menu->tabs()[1]->accessiblePress();
  auto* label = main->contentChild()->findChild<TamselLabel*>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Calendar");
  menu->tabs()[3]->accessiblePress();
  EXPECT_NE(qobject_cast<BudgetScreen*>(main->contentChild()), nullptr);
}

// The window's tab keys choose the shell preview's entries as they choose the signed-in screen's.
TEST_F(HostWindowTest, TheShellPreviewAnswersTheTabKeys) {
  MainWindow window(DemoViews::shell(), 960);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* main = window.findChild<MainScreen*>();
  ASSERT_NE(main, nullptr);
  // Returns empty text while there is no content or no label, so the waits below can poll during a
  // swap.
  auto contentText = [main] {
    auto* label = main->contentChild() ? main->contentChild()->findChild<TamselLabel*>() : nullptr;
    return label ? label->text() : QString();
  };
  // Ctrl with a digit picks the entry with that number: Ctrl+2 gives the second entry, Ctrl+4 the
  // fourth.
  QTest::keyClick(window.windowHandle(), Qt::Key_2, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return contentText() == "Calendar"; }, 10000)) << contentText().toStdString();
  QTest::keyClick(window.windowHandle(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_TRUE(QTest::qWaitFor([&] { return qobject_cast<BudgetScreen*>(main->contentChild()) != nullptr; }, 10000));
  // A digit past the entries changes nothing.
  QTest::keyClick(window.windowHandle(), Qt::Key_9, Qt::ControlModifier);
  // Checked at once, with no wait: after Ctrl+9 the budget screen chosen before is still shown.
  EXPECT_NE(qobject_cast<BudgetScreen*>(main->contentChild()), nullptr);
}

TEST(RenderTest, SnapshotsWriteAPngOfTheSizeOrReportFailure) {
  QTemporaryDir folder;
  std::unique_ptr<QWidget> view(DemoViews::budgetScreen());
  const QString path = folder.filePath(QStringLiteral("budget.png"));
  // On success the PNG has exactly the size asked for, not the size of the view.
  ASSERT_TRUE(DeveloperModes::snapshot(view.get(), QSize(680, 900), path));
  EXPECT_EQ(QImage(path).size(), QSize(680, 900));
  // The "missing" subfolder does not exist, so the write fails and snapshot returns false.
  EXPECT_FALSE(
      DeveloperModes::snapshot(view.get(), QSize(680, 900), folder.filePath(QStringLiteral("missing/budget.png"))));
}

}  // namespace
}  // namespace pelmora::testing
