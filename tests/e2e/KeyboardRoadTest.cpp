// One road through the real program from the keyboard alone: real key events from the X server's
// test extension (xdotool), no mouse. Sign in, add a grocery item and check it, add an event and go
// on from where the keyboard is after its page closed, add an expense on the keypad, switch tabs
// with Ctrl and a digit, sign out. After every key the object with the keyboard, as a screen reader
// finds it over AT-SPI, is shown and has a name or description, and where the road goes on from a
// known control the keyboard is on that one. Before each step the test waits for what the step
// needs to be there (a page open, a list come back holding the new record), read from the reader's
// tree or the service's log, never for a time. A picture of the window after every step lands
// beside the test program as e2e-keys-<step>.png.

#include "tests/e2e/AccessibleFocus.h"
#include "tests/e2e/EndToEndSupport.h"

#include <QGuiApplication>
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

// The keyboard reaches the object named or described `name` (an icon-only button by its words),
// and, with `text`, one holding that text: the outcome of the keys before, once they took effect.
void expectFocusOn(AccessibleTree& tree, const QString& name, const std::optional<QString>& text = std::nullopt) {
  std::optional<AccessibleObject> focused;
  const bool there = QTest::qWaitFor(
      [&] {
        focused = tree.focused();
        return focused.has_value() && (focused->name == name || focused->description == name) &&
               (!text || tree.textOf(*focused) == *text);
      },
      20000);
  if (there) return;
  ADD_FAILURE() << "the keyboard should be on '" << name.toStdString() << "'"
                << (text ? " holding '" + text->toStdString() + "'" : "") << ", it is "
                << (focused
                        ? ("on '" + focused->name.toStdString() + "' ('" + focused->description.toStdString() + "')")
                        : std::string("nowhere"));
}

// An object named or described `name` is shown: a page opened, a record came into its list.
void expectShown(AccessibleTree& tree, const QString& name) {
  EXPECT_TRUE(QTest::qWaitFor([&] { return tree.showsNamed(name); }, 20000))
      << "'" << name.toStdString() << "' is not shown";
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
  const auto picture = [&](const char* step) {
    screenshot(windowIdFile, QStringLiteral("keys-") + QLatin1String(step));
  };
  expectShown(tree, QStringLiteral("Log in"));
  picture("1-landing");

  // Landing: "Log in" is the last stop, one Shift+Tab away whether the window's activation put the
  // keyboard on "Get started" or nowhere; the login page opens in its email field.
  ASSERT_TRUE(keys.press({QStringLiteral("shift+Tab"), QStringLiteral("Return")}));
  expectFocusOn(tree, QStringLiteral("Email"));
  picture("2-login");
  ASSERT_TRUE(keys.type(QStringLiteral("demo@example.com")));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
  expectFocusOn(tree, QStringLiteral("Password"));
  // A wrong password first: the error the page shows reaches a reader as a notification shown,
  // while the keyboard stays in the password field, which Ctrl+A and the right one then replace.
  ASSERT_TRUE(keys.type(QStringLiteral("not-the-password")));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return announcedShown(tree, QStringLiteral("Invalid email or password.")); }, 10000))
      << server.log().toStdString();
  picture("2-login-refused");
  ASSERT_TRUE(keys.press({QStringLiteral("ctrl+a")}));
  ASSERT_TRUE(keys.type(QString::fromLatin1(kDemoPassword)));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.loggedDashboard(); }, 30000)) << server.log().toStdString();
  expectShown(tree, QStringLiteral("Home"));
  picture("3-home");

  // Each tab: Ctrl and its digit leave the keyboard on its tab in the side menu, one Tab stop
  // before the tab's "+", which opens its form on its first field.
  auto openForm = [&](const QString& digit, const QString& tab, const QString& plus, const QString& field) {
    ASSERT_TRUE(keys.press({QStringLiteral("ctrl+") + digit}));
    expectFocusOn(tree, tab);
    ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
    expectFocusOn(tree, plus);
    ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
    expectFocusOn(tree, field);
  };

  openForm(QStringLiteral("3"), QStringLiteral("Groceries"), QStringLiteral("Add item"), QStringLiteral("Item"));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(keys.type(QStringLiteral("Oat milk")));
  expectFocusOn(tree, QStringLiteral("Item"), QStringLiteral("Oat milk"));
  picture("4-new-item");
  // Saved, the form closes and the keyboard is back on "+"; the list comes back holding the item.
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/groceries"); }, 10000))
      << server.log().toStdString();
  expectFocusOn(tree, QStringLiteral("Add item"));
  expectShown(tree, QStringLiteral("Oat milk"));
  picture("5-groceries");
  ASSERT_TRUE(keys.press(checkTheNewItem()));
  expectFocusOn(tree, QStringLiteral("Oat milk"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("PUT", "/groceries/:id"); }, 10000))
      << server.log().toStdString();
  picture("5-groceries-checked");

  openForm(QStringLiteral("2"), QStringLiteral("Calendar"), QStringLiteral("Add event"), QStringLiteral("Title"));
  ASSERT_FALSE(::testing::Test::HasFatalFailure());
  ASSERT_TRUE(keys.type(QStringLiteral("Picnic")));
  expectFocusOn(tree, QStringLiteral("Title"), QStringLiteral("Picnic"));
  picture("6-new-event");
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/events"); }, 10000)) << server.log().toStdString();
  expectFocusOn(tree, QStringLiteral("Add event"));
  expectShown(tree, QStringLiteral("Picnic"));
  picture("7-calendar");

  // The calendar's first row is the stop after "+": Return opens it, and Return again saves it and
  // closes the page. The keyboard is back on that row, so Shift+Tab twice goes through "+" to the
  // side menu's selected tab, Calendar; Down twice goes to Budget, which Return opens (it loads its
  // summary anew).
  ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
  const std::optional<AccessibleObject> firstEvent = tree.focused();
  ASSERT_TRUE(firstEvent.has_value());
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("GET", "/events/:id"); }, 10000))
      << server.log().toStdString();
  expectFocusOn(tree, QStringLiteral("Title"), firstEvent->name);
  picture("7-edit-event");
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("PUT", "/events/:id"); }, 10000))
      << server.log().toStdString();
  expectFocusOn(tree, firstEvent->name);
  picture("7-calendar-saved");
  const auto budgetLoads = [&] { return server.log().count(QStringLiteral("route=/budget/summary status=200")); };
  const auto loadsBefore = budgetLoads();
  ASSERT_TRUE(keys.press({QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("Down"),
                          QStringLiteral("Down"), QStringLiteral("Return")}));
  expectFocusOn(tree, QStringLiteral("Budget"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return budgetLoads() > loadsBefore; }, 10000)) << server.log().toStdString();
  picture("7-budget-by-shift-tab");

  // The keyboard is on the side menu's Budget tab, and the tab's "+" is the next stop. New
  // transaction opens on its type switch; digits reach the amount from anywhere on the page. The
  // keypad is the next stop, Category the one after.
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Return")}));
  expectFocusOn(tree, QStringLiteral("Outflow"));
  ASSERT_TRUE(keys.type(QStringLiteral("1250")));
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Tab")}));
  ASSERT_TRUE(keys.type(QStringLiteral("Groceries")));
  expectFocusOn(tree, QStringLiteral("Category"), QStringLiteral("Groceries"));
  picture("8-new-transaction");
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/transactions"); }, 10000))
      << server.log().toStdString();
  expectFocusOn(tree, QStringLiteral("Add transaction"));
  picture("9-budget");

  // Home: the account button is the first stop after the side menu; the account page opens on
  // "Household", two stops above "Sign out".
  ASSERT_TRUE(keys.press({QStringLiteral("ctrl+1")}));
  expectFocusOn(tree, QStringLiteral("Home"));
  picture("10-home");
  ASSERT_TRUE(keys.press({QStringLiteral("Tab")}));
  expectFocusOn(tree, QStringLiteral("Account"));
  ASSERT_TRUE(keys.press({QStringLiteral("Return")}));
  expectFocusOn(tree, QStringLiteral("Household"));
  picture("11-account");
  ASSERT_TRUE(keys.press({QStringLiteral("Tab"), QStringLiteral("Tab")}));
  expectFocusOn(tree, QStringLiteral("Sign out"));
  ASSERT_TRUE(keys.press({QStringLiteral("space")}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered("POST", "/auth/logout"); }, 10000))
      << server.log().toStdString();
  expectShown(tree, QStringLiteral("Log in"));
  picture("12-signed-out");
  EXPECT_EQ(program.process().state(), QProcess::Running);
}

}  // namespace
}  // namespace pelmora::testing
