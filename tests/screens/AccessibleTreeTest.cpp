// What a screen reader finds on every screen and page: each control the keyboard can reach has a
// name or a description a person understands, not nothing and not only a symbol's name ("plus",
// "location.fill", "‹"). Walked through Qt's accessibility interfaces, as the platform bridge does.

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselSpinner.h"
#include "tests/screens/ScreenTree.h"

#include <QAccessible>
#include <QDate>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

template <class T>
int shownWidgets(QWidget* root) {
  const QList<T*> all = root->findChildren<T*>();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](T* widget) { return widget->isVisible(); }));
}

bool understandable(const QString& text) {
  const QString trimmed = text.trimmed();
  const bool hasWord = std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return hasWord && !SymbolImages::contains(trimmed);
}

void collectUnspeakable(QAccessibleInterface* node, std::vector<std::string>& faults) {
  if (node == nullptr || !node->isValid() || node->state().invisible) return;
  auto* widget = qobject_cast<QWidget*>(node->object());
  if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr &&
      widget->isEnabled()) {
    const QString name = node->text(QAccessible::Name);
    const QString description = node->text(QAccessible::Description);
    const QString type = QString::fromLatin1(widget->metaObject()->className());
    if (!understandable(name) && !understandable(description)) {
      faults.push_back((type + " '" + widget->objectName() + "' name='" + name + "' description='" + description + "'")
                           .toStdString());
    }
  }
  for (int i = 0; i < node->childCount(); ++i) collectUnspeakable(node->child(i), faults);
}

// Every focusable control shown in the window that a reader could not make sense of.
std::vector<std::string> unspeakableControls(QWidget* window) {
  std::vector<std::string> faults;
  collectUnspeakable(QAccessible::queryAccessibleInterface(window), faults);
  return faults;
}

struct Place {
  const char* name;
  bool signedIn;
  // Opens the screen or page; returns what must hold once it shows.
  std::function<std::function<bool()>(ScreenTree&)> open;
};

void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

std::string pageTitle(const ScreenTree& tree) {
  auto* page = qobject_cast<TamselNavScreen*>(tree.page());
  return page != nullptr ? page->bar()->titleLabel()->text().toStdString() : "";
}

void press(ScreenTree& tree, const char* control) {
  QWidget* widget = tree.window.findVisible(control);
  ASSERT_NE(widget, nullptr) << control;
  widget->setFocus(Qt::TabFocusReason);
  tree.window.key(Qt::Key_Return);
}

std::function<bool()> tab(ScreenTree& tree, Qt::Key digit, const char* name, const char* plus = nullptr,
                          const char* title = nullptr) {
  tree.window.key(digit, Qt::ControlModifier);
  if (plus != nullptr) press(tree, plus);
  return [&tree, name, title] { return title != nullptr ? pageTitle(tree) == title : tree.contentName() == name; };
}

std::function<bool()> accountPage(ScreenTree& tree, const char* row, const char* title) {
  press(tree, "nav.avatar");
  if (row != nullptr) press(tree, row);
  return [&tree, title] { return pageTitle(tree) == title; };
}

class AccessibleTreeTest : public ::testing::TestWithParam<Place> {};

TEST_P(AccessibleTreeTest, EveryControlHasANameOrDescriptionAPersonUnderstands) {
  ScreenTree tree;
  const std::string userId = *tree.service.userIdOf(ScreenTree::kEmail);
  const std::string day = QDate::currentDate().addDays(2).toString(Qt::ISODate).toStdString();
  tree.service.addEvent(userId, "Dentist", day, "09:30");
  tree.service.addGrocery(userId, "Milk", "1 gal");
  tree.service.addTransaction(userId, {4200, "expense", "Fuel", std::string("Station"), day, std::nullopt});
  tree.service.addPlace(userId, FakePlaceSeed{"Home", std::nullopt, 48.85, 2.35, 150});
  tree.launch();
  if (GetParam().signedIn) {
    ASSERT_TRUE(tree.signInToHome());
  }
  const std::function<bool()> shown = GetParam().open(tree);
  ASSERT_TRUE(pumpEventsUntil(shown));
  // What the screen shows once its data is in is walked too.
  ASSERT_TRUE(pumpEventsUntil([&] { return shownWidgets<TamselSpinner>(tree.window.widget()) == 0; }));
  const std::vector<std::string> faults = unspeakableControls(tree.window.widget());
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AccessibleTreeTest,
    ::testing::Values(
        Place{"Landing", false, [](ScreenTree& t) -> std::function<bool()> { return [&t] { return t.onLanding(); }; }},
        Place{"LogIn", false,
              [](ScreenTree& t) -> std::function<bool()> {
                press(t, "landing.logIn");
                return [&t] { return pageTitle(t) == "Log in"; };
              }},
        Place{"SignUp", false,
              [](ScreenTree& t) -> std::function<bool()> {
                press(t, "landing.getStarted");
                return [&t] { return pageTitle(t) == "Create account"; };
              }},
        Place{"Home", true, [](ScreenTree& t) { return tab(t, Qt::Key_1, "home"); }},
        Place{"Calendar", true, [](ScreenTree& t) { return tab(t, Qt::Key_2, "calendar"); }},
        Place{"NewEvent", true, [](ScreenTree& t) { return tab(t, Qt::Key_2, "calendar", "nav.plus", "New event"); }},
        Place{"Groceries", true, [](ScreenTree& t) { return tab(t, Qt::Key_3, "groceries"); }},
        Place{"NewItem", true, [](ScreenTree& t) { return tab(t, Qt::Key_3, "groceries", "nav.plus", "New item"); }},
        Place{"Budget", true, [](ScreenTree& t) { return tab(t, Qt::Key_4, "budget"); }},
        Place{"NewTransaction", true,
              [](ScreenTree& t) { return tab(t, Qt::Key_4, "budget", "nav.plus", "New transaction"); }},
        Place{"Account", true, [](ScreenTree& t) { return accountPage(t, nullptr, "Account"); }},
        Place{"Household", true, [](ScreenTree& t) { return accountPage(t, "settings.household", "Household"); }},
        Place{"Places", true, [](ScreenTree& t) { return accountPage(t, "settings.places", "Places"); }}),
    [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora::testing
