// One road through the real program from the keyboard alone: real key events from the X server's
// test extension (xdotool), no mouse. Sign in, add a grocery item and check it, add an event and go
// on from where the keyboard is after its page closed, add an expense on the keypad, switch tabs
// with Ctrl and a digit, sign out. After every key the object with the keyboard, as a screen reader
// finds it over AT-SPI, is shown and has a name or description. A picture of the window after every
// step lands beside the test program as e2e-keys-<step>.png.

#include "tests/e2e/AccessibleFocus.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace pelmora::testing {
namespace {

// Checking the new grocery item from "+", where the keyboard is back after its form: the list is
// one Tab stop that starts on its first row and Down moves between rows. The new item is the sixth
// row, after the demo household's five; Space on the row checks it (Return would open it).
QStringList checkTheNewItem() {
  QStringList keys{QStringLiteral("Tab")};
  for (int i = 0; i < 5; ++i) keys.append(QStringLiteral("Down"));
  keys.append(QStringLiteral("space"));
  return keys;
}

// The keyboard of the X server the program runs on. `afterKey` runs after every key and after
// every text typed, told what was pressed.
class Keyboard {
 public:
  Keyboard(WId window, std::function<void(const QString&)> afterKey)
      : window_(QString::number(window)), afterKey_(std::move(afterKey)) {}

  // Gives the window the X input focus: there is no window manager to do it.
  bool focusWindow() const { return run({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window_}); }

  // Presses and releases each key in turn ("Tab", "ctrl+3", "Return").
  bool press(const QStringList& keys) const {
    for (const QString& key : keys) {
      if (!run({QStringLiteral("key"), key})) return false;
      afterKey_(key);
    }
    return true;
  }

  bool type(const QString& text) const {
    if (!run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})) return false;
    afterKey_(QStringLiteral("typing ") + text);
    return true;
  }

 private:
  static bool run(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0; }

  QString window_;
  std::function<void(const QString&)> afterKey_;
};

bool understandable(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The keyboard is on a shown object a reader can name, once what the key started has settled.
void expectNamedFocus(AccessibleTree& tree, const QString& key) {
  std::optional<AccessibleObject> focused;
  const bool named = QTest::qWaitFor(
      [&] {
        focused = tree.focused();
        return focused.has_value() && (understandable(focused->name) || understandable(focused->description));
      },
      5000);
  if (named) return;
  ADD_FAILURE() << "after " << key.toStdString() << ": the keyboard is "
                << (focused ? ("on role " + std::to_string(focused->role) + " '" + focused->name.toStdString() +
                               "' at " + focused->path.toStdString())
                            : std::string("nowhere"));
}

// Waits until the window's picture stops changing (what the last keys started is drawn), then
// writes it as e2e-keys-<name>.png.
QImage settled(const QString& windowIdFile, const QString& name) {
  const WId window = windowIdFrom(windowIdFile);
  QImage last;
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    QTest::qWait(150);
    const QImage now = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
    if (!last.isNull() && now == last) break;
    last = now;
  }
  last.save(outputPath(QStringLiteral("keys-") + name));
  return last;
}

// Whether a notification with `text` is shown: what a reader speaks of an error or result.
bool announcedShown(AccessibleTree& tree, const QString& text) {
  const auto alerts = tree.shownWithRole(AccessibleTree::kNotificationRole);
  return std::any_of(alerts.begin(), alerts.end(), [&](const AccessibleObject& alert) { return alert.name == text; });
}

TEST(KeyboardRoadTest, SignInAddToEveryTabAndSignOutWithKeysAlone) {
  if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
    GTEST_FAIL() << "xdotool is missing: tools/setup installs it";
  }
  Server server;
  ASSERT_FALSE(server.url().isEmpty()) << server.log().toStdString();
  QTemporaryDir run;
  const QString windowIdFile = run.filePath(QStringLiteral("window-id"));
  Program program({{QStringLiteral("PELMORA_API_BASE_URL"), server.url()},
                   {QStringLiteral("PELMORA_WINDOW_ID_FILE"), windowIdFile},
                   {QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1")}});
  ASSERT_TRUE(QTest::qWaitFor([&] { return windowIdFrom(windowIdFile) != 0; }, 20000)) << "no window";
  AccessibleTree tree;
  ASSERT_TRUE(tree.connected()) << "no accessibility bus in the session";
  ASSERT_TRUE(QTest::qWaitFor([&] { return tree.findProgram(program.process().processId()); }, 10000))
      << "the program is not on the accessibility bus";
  const Keyboard keys(windowIdFrom(windowIdFile), [&tree](const QString& key) { expectNamedFocus(tree, key); });
  ASSERT_TRUE(keys.focusWindow());
  settled(windowIdFile, QStringLiteral("1-landing"));

  // Landing: "Log in" is the last stop, one Shift+Tab away whether the window's activation put the
  // keyboard on "Get started" or nowhere; the login page opens in its email field.
  ASSERT_TRUE(keys.press({QStringLiteral("shift+Tab"), QStringLiteral("Return")}));
  settled(windowIdFile, QStringLiteral("2-login"));
  ASSERT_TRUE(keys.type(QStringLiteral("demo@example.com")));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
  // A wrong password first: the error the page shows reaches a reader as a notification shown,
  // while the keyboard stays in the password field, which Ctrl+A and the right one then replace.
  ASSERT_TRUE(keys.type(QStringLiteral("not-the-password")));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return announcedShown(tree, QStringLiteral("Invalid email or password.")); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("2-login-refused"));
  ASSERT_TRUE(keys.press({QStringLiteral("ctrl+a")}));
  ASSERT_TRUE(keys.type(QString::fromLatin1(kDemoPassword)));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("3-home"));

  // Each tab: Ctrl and its digit leave the keyboard on its tab in the side menu, one Tab stop
  // before the tab's "+", which opens its form.
  auto openForm = [&](const QString& tab) {
    return keys.press({QStringLiteral("ctrl+") + tab, QStringLiteral("Tab"), QStringLiteral("Return")});
  };

  ASSERT_TRUE(openForm(QStringLiteral("3")));
  ASSERT_TRUE(keys.type(QStringLiteral("Oat milk")));
  settled(windowIdFile, QStringLiteral("4-new-item"));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/groceries"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("5-groceries"));
  ASSERT_TRUE(keys.press(checkTheNewItem()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("PUT", "/groceries/:id"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("5-groceries-checked"));

  ASSERT_TRUE(openForm(QStringLiteral("2")));
  ASSERT_TRUE(keys.type(QStringLiteral("Picnic")));
  settled(windowIdFile, QStringLiteral("6-new-event"));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/events"); }, 10000)) << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("7-calendar"));

  // The calendar's first row is the stop after "+": Return opens it, and Return again saves it and
  // closes the page. The keyboard is back on that row, so Shift+Tab twice goes through "+" to the
  // side menu's selected tab, Calendar; Down twice goes to Budget, which Return opens (it loads its
  // summary anew).
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("GET", "/events/:id"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("7-edit-event"));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("PUT", "/events/:id"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("7-calendar-saved"));
  const auto budgetLoads = [&] { return server.log().count(QStringLiteral("route=/budget/summary status=200")); };
  const auto loadsBefore = budgetLoads();
  ASSERT_TRUE(keys.press({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("Down"),
                          QStringLiteral("Down"), QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return budgetLoads() > loadsBefore; }, 10000)) << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("7-budget-by-shift-tab"));

  // The keyboard is on the side menu's Budget tab, and the tab's "+" is the next stop. New
  // transaction opens on its type switch; digits reach the amount from anywhere on the page. The
  // keypad is the next stop, Category the one after.
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Return")}));
  ASSERT_TRUE(keys.type(QStringLiteral("1250")));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Tab")}));
  ASSERT_TRUE(keys.type(QStringLiteral("Groceries")));
  settled(windowIdFile, QStringLiteral("8-new-transaction"));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/transactions"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("9-budget"));

  // Home: the account button is the first stop after the side menu; the account page opens on
  // "Household", two stops above "Sign out".
  ASSERT_TRUE(keys.press({QStringLiteral("ctrl+1")}));
  settled(windowIdFile, QStringLiteral("10-home"));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  settled(windowIdFile, QStringLiteral("11-account"));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("space")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/auth/logout"); }, 10000))
      << server.log().toStdString();
  settled(windowIdFile, QStringLiteral("12-signed-out"));
  EXPECT_EQ(program.process().state(), QProcess::Running);
}

}  // namespace
}  // namespace pelmora::testing
