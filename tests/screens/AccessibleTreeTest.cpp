// What a screen reader finds on every screen and page: each control the keyboard can reach has a
// name or a description a person understands, not nothing and not only a symbol's name ("plus",
// "location.fill", "‹"). Walked through Qt's accessibility interfaces, as the platform bridge does.

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselNavScreen.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

// Counts the visible widgets of type T under root; isVisible is false when any ancestor is hidden,
// so widgets on hidden pages do not count.
template <class T>
int shownWidgets(QWidget* root) {
  const QList<T*> all = root->findChildren<T*>();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](T* widget) { return widget->isVisible(); }));
}

// A text passes when, after trimming, it holds at least one letter or digit and is not itself a
// name SymbolImages lists. So a lone arrow glyph fails for having no letter, and a symbol name
// fails though it is made of letters.
bool understandable(const QString& text) {
  const QString trimmed = text.trimmed();
  const bool hasWord = std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isLetterOrNumber(); });
  return hasWord && !SymbolImages::contains(trimmed);
}

void collectUnspeakable(QAccessibleInterface* node, std::vector<std::string>& faults) {
  // Returning here also skips the node's whole subtree, so controls inside a hidden container are
  // never checked.
  if (node == nullptr || !node->isValid() || node->state().invisible) return;
  auto* widget = qobject_cast<QWidget*>(node->object());
  // Only enabled widgets that Tab reaches by themselves are checked; a widget with a focus proxy
  // passes the keyboard to another widget, so it is left out.
  if (widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr &&
      widget->isEnabled()) {
    const QString name = node->text(QAccessible::Name);
    const QString description = node->text(QAccessible::Description);
    const QString type = QString::fromLatin1(widget->metaObject()->className());
    // Either the name or the description is enough. A fault records the class, object name and
    // both texts, so the failure message points at the control.
    if (!understandable(name) && !understandable(description)) {
      faults.push_back((type + " '" + widget->objectName() + "' name='" + name + "' description='" + description + "'")
                           .toStdString());
    }
  }
  // Recurses through accessible children rather than widget children, so items a widget exposes
  // only to accessibility are walked as well.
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
  // Whether the test signs in to the home screen before opening the place, or starts from landing.
  bool signedIn;
  // Opens the screen or page; returns what must hold once it shows.
  std::function<std::function<bool()>(ScreenTree&)> open;
};

// Lets gtest print the place's name in failures and parameter listings instead of its bytes.
void PrintTo(const Place& place, std::ostream* out) { *out << place.name; }

std::string pageTitle(const ScreenTree& tree) {
  auto* page = qobject_cast<TamselNavScreen*>(tree.page());
  // Empty when the page is not a TamselNavScreen, which none of the non-empty titles compared
  // against can match.
  return page != nullptr ? page->bar()->titleLabel()->text().toStdString() : "";
}

void press(ScreenTree& tree, const char* control) {
  QWidget* widget = tree.window.findVisible(control);
  // A failed assertion returns from press only; the calling test goes on.
  ASSERT_NE(widget, nullptr) << control;
  widget->setFocus(Qt::TabFocusReason);
  // Return on the focused control presses it, as a keyboard user would.
  tree.window.key(Qt::Key_Return);
}

std::function<bool()> tab(ScreenTree& tree, Qt::Key digit, const char* name, const char* plus = nullptr,
                          const char* title = nullptr) {
  // Control with a digit switches tabs, for example Control+4 to budget.
  tree.window.key(digit, Qt::ControlModifier);
  if (plus != nullptr) press(tree, plus);
  // With a title, the check is the pushed page's title, such as "New event" after nav.plus;
  // without one, it is the shown tab's content name. The lambda holds the tree by reference and
  // the names as pointers to literals.
  return [&tree, name, title] { return title != nullptr ? pageTitle(tree) == title : tree.contentName() == name; };
}

std::function<bool()> accountPage(ScreenTree& tree, const char* row, const char* title) {
  // The avatar opens Account; a row, if given, opens one of its sub-pages.
  press(tree, "nav.avatar");
  if (row != nullptr) press(tree, row);
  return [&tree, title] { return pageTitle(tree) == title; };
}

class AccessibleTreeTest : public ::testing::TestWithParam<Place> {};

TEST_P(AccessibleTreeTest, EveryControlHasANameOrDescriptionAPersonUnderstands) {
  ScreenTree tree;
  // The seeded user's id, so the data below belongs to the account that signs in.
  const std::string userId = *tree.service.userIdOf(ScreenTree::kEmail);
  // An event two days after today, in ISO form.
  const std::string day = QDate::currentDate().addDays(2).toString(Qt::ISODate).toStdString();
  // Seeding an event, a grocery, a transaction and a place puts rows on those screens, so row
  // controls are walked as well as empty states.
  tree.service.addEvent(userId, "Dentist", day, "09:30");
  tree.service.addGrocery(userId, "Milk", "1 gal");
  tree.service.addTransaction(userId, {4200, "expense", "Fuel", std::string("Station"), day, std::nullopt});
  tree.service.addPlace(userId, FakePlaceSeed{"Home", std::nullopt, 48.85, 2.35, 150});
  tree.launch();
  if (GetParam().signedIn) {
    ASSERT_TRUE(tree.signInToHome());
  }
  const std::function<bool()> shown = GetParam().open(tree);
  // Waits until the predicate returned by open holds, so the walk sees the intended page.
  ASSERT_TRUE(pumpEventsUntil(shown));
  // What the screen shows once its data is in is walked too.
  ASSERT_TRUE(pumpEventsUntil([&] { return shownWidgets<TamselSpinner>(tree.window.widget()) == 0; }));
  const std::vector<std::string> faults = unspeakableControls(tree.window.widget());
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// Each Place becomes one test, named by its name field.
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

// --- What happened is spoken ------------------------------------------------------------------

void typeInto(ScreenTree& tree, const char* field, const QString& text) {
  auto* edit = tree.window.findVisible<QLineEdit>(field);
  ASSERT_NE(edit, nullptr) << field;
  tree.window.type(edit, text);
}

std::function<bool()> householdPage(ScreenTree& tree, const char* button, const char* title) {
  // The predicate accountPage returns goes unused; the wait below for the name field stands in for
  // it.
  accountPage(tree, "settings.household", "Household");
  EXPECT_TRUE(
      pumpEventsUntil([&tree] { return tree.window.findVisible(QStringLiteral("household.name")) != nullptr; }));
  press(tree, button);
  return [&tree, title] { return pageTitle(tree) == title; };
}

// Where an error or a result shows, what brings it, and the label that shows it. The keyboard
// stays where it was (or goes to a page's first control), so only an announced text shown tells a
// reader.
struct Announcement {
  const char* name;
  bool signedIn;
  // Opens the screen and leaves the keyboard where the user would be.
  std::function<std::function<bool()>(ScreenTree&)> open;
  // What the user does there.
  std::function<void(ScreenTree&)> act;
  const char* label;
};

void PrintTo(const Announcement& a, std::ostream* out) { *out << a.name; }

class AnnouncementTest : public ::testing::TestWithParam<Announcement> {};

TEST_P(AnnouncementTest, TheTextShownReachesAReaderAsAnnounced) {
  const Announcement& c = GetParam();
  ScreenTree tree;
  tree.launch();
  if (c.signedIn) {
    ASSERT_TRUE(tree.signInToHome());
  }
  ASSERT_TRUE(pumpEventsUntil(c.open(tree)));
  ASSERT_TRUE(pumpEventsUntil([&] { return shownWidgets<TamselSpinner>(tree.window.widget()) == 0; }));
  // Made only after the page has settled and just before act, so the speech looked for is the
  // speech that follows the action.
  ListeningReader reader;
  c.act(tree);
  TamselLabel* label = nullptr;
  // Among the labels of that name shown (one told earlier may still be there), the one now spoken.
  ASSERT_TRUE(pumpEventsUntil([&] {
    const std::vector<QString> spoken = reader.spoken();
    // Labels are found by object name, and several may share it, such as an error label left from
    // an earlier attempt.
    for (TamselLabel* shown : tree.window.widget()->findChildren<TamselLabel*>(QString::fromLatin1(c.label))) {
      if (!shown->isVisible() || shown->text().isEmpty()) continue;
      // A label counts only if its exact text is among what the reader spoke.
      if (std::find(spoken.begin(), spoken.end(), shown->text()) == spoken.end()) continue;
      label = shown;
      return true;
    }
    return false;
  })) << ::testing::PrintToString(reader.spoken());
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label);
  // These checks pin how the chosen label is exposed, beyond its text having been spoken.
  EXPECT_EQ(face->role(), TamselAccessible::kAnnouncedRole);
  EXPECT_EQ(face->text(QAccessible::Name), label->text());
  EXPECT_FALSE(face->state().invisible);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AnnouncementTest,
    ::testing::Values(Announcement{"LogInError", false,
                                   [](ScreenTree& t) -> std::function<bool()> {
                                     press(t, "landing.logIn");
                                     // The fields are filled during open, so act is only the
                                     // Return that submits them.
                                     typeInto(t, "login.email", ScreenTree::kEmail);
                                     typeInto(t, "login.password", QStringLiteral("wrong"));
                                     return [&t] { return pageTitle(t) == "Log in"; };
                                   },
                                   [](ScreenTree& t) { t.window.key(Qt::Key_Return); }, "login.error"},
                      Announcement{"SignUpError", false,
                                   [](ScreenTree& t) -> std::function<bool()> {
                                     press(t, "landing.getStarted");
                                     typeInto(t, "signup.name", QStringLiteral("Ana"));
                                     // Signs up again with the seeded account's email; the case
                                     // expects signup.error.
                                     typeInto(t, "signup.email", ScreenTree::kEmail);
                                     typeInto(t, "signup.password", QStringLiteral("another password"));
                                     return [&t] { return pageTitle(t) == "Create account"; };
                                   },
                                   [](ScreenTree& t) { t.window.key(Qt::Key_Return); }, "signup.error"},
                      Announcement{"JoinError", true,
                                   [](ScreenTree& t) -> std::function<bool()> {
                                     std::function<bool()> shown =
                                         householdPage(t, "household.joinafamily", "Join a family");
                                     // Typed before act, so Return submits this code.
                                     typeInto(t, "join.code", QStringLiteral("NOSUCHCODE"));
                                     return shown;
                                   },
                                   [](ScreenTree& t) { t.window.key(Qt::Key_Return); }, "join.error"},
                      Announcement{"InviteCode", true,
                                   [](ScreenTree& t) { return accountPage(t, "settings.household", "Household"); },
                                   // Spoken with its lifetime, apart from the label that shows it.
                                   [](ScreenTree& t) { press(t, "household.invitesomeone"); }, "spoken"},
                      // The household page goes with the old shell: what happened is told over the new one.
                      Announcement{"LeftTheHousehold", true,
                                   [](ScreenTree& t) -> std::function<bool()> {
                                     // Lee joins the seeded user's household before the page
                                     // opens; open then waits for the leave button to show.
                                     const std::string lee =
                                         t.service.addUser("lee@example.com", ScreenTree::kPassword, "Lee");
                                     t.service.joinHousehold(lee, *t.service.userIdOf(ScreenTree::kEmail));
                                     accountPage(t, "settings.household", "Household");
                                     return [&t] { return t.window.findVisible("household.leavefamily") != nullptr; };
                                   },
                                   [](ScreenTree& t) { press(t, "household.leavefamily"); }, "spoken"},
                      Announcement{"Month", true, [](ScreenTree& t) { return tab(t, Qt::Key_4, "budget"); },
                                   [](ScreenTree& t) { press(t, "budget.previousMonth"); }, "spoken"},
                      Announcement{
                          "KeypadAmount", true,
                          [](ScreenTree& t) { return tab(t, Qt::Key_4, "budget", "nav.plus", "New transaction"); },
                          [](ScreenTree& t) {
                            // Digits are typed with no field focused; the keypad's amount label is
                            // the one expected to announce them.
                            t.window.key(Qt::Key_4);
                            t.window.key(Qt::Key_2);
                          },
                          "amount"}),
    [](const ::testing::TestParamInfo<Announcement>& info) { return std::string(info.param.name); });

// Counts the times a widget takes the keyboard: each is a focus event a reader speaks.
class FocusCount final : public QObject {
 public:
  // The filter lasts as long as this object; destroying it removes the filter from the widget.
  explicit FocusCount(QWidget* widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) ++count;
    // Returning false passes the event on to the widget, so counting never changes focus handling.
    return false;
  }
  int count = 0;
};

// The page shows a rename's answer in the name field only: the keyboard goes to it anew, so a reader
// speaks the field with the household's new name, Return in the field and Rename alike.
TEST(AnnouncementTest, ARenameIsSpokenByTheNameFieldTakingTheKeyboard) {
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(pumpEventsUntil(accountPage(tree, "settings.household", "Household")));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible(QStringLiteral("household.rename")) != nullptr; }));
  auto* field = tree.window.findVisible<QLineEdit>(QStringLiteral("household.name"));
  // Runs once submitting with Return in the field and once with the Rename button, with a
  // different name each time so each is a real change.
  for (const bool byReturn : {true, false}) {
    SCOPED_TRACE(byReturn ? "Return in the field" : "Rename");
    const QString name = byReturn ? QStringLiteral("Kitchen Crew") : QStringLiteral("Attic Crew");
    field->setFocus(Qt::TabFocusReason);
    // Selecting all makes the typed name replace the current one.
    field->selectAll();
    QTest::keyClicks(field, name);
    // The request count before submitting, so the wait below sees this submit's own request.
    const std::size_t renames = tree.requestCount("PATCH /household");
    // Installed after typing, so only focus that arrives after the submit is counted.
    FocusCount focus(field);
    if (byReturn) {
      tree.window.key(Qt::Key_Return);
    } else {
      press(tree, "household.rename");
    }
    // Waits for both the rename request and the field taking the keyboard again.
    ASSERT_TRUE(pumpEventsUntil([&] { return tree.requestCount("PATCH /household") > renames && focus.count > 0; }));
    EXPECT_EQ(field->text(), name);
    EXPECT_EQ(QApplication::focusWidget(), field);
  }
}

// --- Nothing destroyed by a double Return -------------------------------------------------------

TEST(DestructiveQuestionTest, ADoubleReturnOnDeleteAccountCancels) {
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(pumpEventsUntil(accountPage(tree, nullptr, "Account")));
  press(tree, "settings.deleteaccount");
  // The question shows as its own active window.
  ASSERT_TRUE(pumpEventsUntil([] { return qobject_cast<TamselAlert*>(QApplication::activeWindow()) != nullptr; }));
  // QPointer turns null if the alert is deleted, so the wait below covers both a deleted and a
  // merely hidden alert.
  QPointer<TamselAlert> question = qobject_cast<TamselAlert*>(QApplication::activeWindow());
  EXPECT_EQ(question->defaultButton()->title(), "Delete") << "the mouse's default stays";
  ASSERT_EQ(QApplication::focusWidget(), question->cancelButton());
  EXPECT_TRUE(question->cancelButton()->isMarkedDefault()) << "the mark shows what Return answers";
  // The press that opened the question was one Return; this is the second, and it lands on Cancel.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  ASSERT_TRUE(pumpEventsUntil([&] { return question == nullptr || !question->isVisible(); }));
  // One more pass of events, so any delete request sent would be counted.
  pumpEvents();
  EXPECT_EQ(tree.requestCount("DELETE /account"), 0u);
  EXPECT_EQ(pageTitle(tree), "Account");
}

// --- The keypad ---------------------------------------------------------------------------------

TEST(KeypadTest, DigitsReachTheAmountFromAnywhereOnThePageAndTheKeypadIsOneStop) {
  ScreenTree tree;
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());
  ASSERT_TRUE(pumpEventsUntil(tab(tree, Qt::Key_4, "budget", "nav.plus", "New transaction")));
  auto* amount = tree.window.findVisible<TamselLabel>(QStringLiteral("amount"));
  ASSERT_NE(amount, nullptr);
  auto amountIs = [&](const char* text) {
    return pumpEventsUntil([&] { return amount->text() == QString::fromUtf8(text); });
  };

  // From the page's own Save button: digits and Backspace still reach the amount.
  tree.window.findVisible(QStringLiteral("nav.save"))->setFocus(Qt::TabFocusReason);
  tree.window.key(Qt::Key_1);
  tree.window.key(Qt::Key_2);
  tree.window.key(Qt::Key_Backspace);
  // Digits build the amount from the cents up: 1 gives $0.01, 2 makes it $0.12, and Backspace
  // drops the 2, leaving $0.01 with the leading sign the label shows.
  EXPECT_TRUE(amountIs("\u2212$0.01"));
  // A text field keeps its own digits.
  typeInto(tree, "Category", QStringLiteral("4"));
  // Still the same amount, so the 4 went into the Category field only.
  EXPECT_TRUE(amountIs("\u2212$0.01"));

  // The keypad is one stop; the arrows walk its grid and Return presses a key.
  QWidget* first = tree.window.findVisible(QStringLiteral("key.1"));
  ASSERT_NE(first, nullptr);
  // The page's Tab order, which should hold just one keypad key.
  std::vector<QWidget*> stops = TamselFocus::tabStops(tree.page());
  const int keyStops = static_cast<int>(std::count_if(
      stops.begin(), stops.end(), [](QWidget* stop) { return stop->objectName().startsWith(QStringLiteral("key.")); }));
  EXPECT_EQ(keyStops, 1);
  first->setFocus(Qt::TabFocusReason);
  // From 1, Right then Down lands on 5, so the keys form rows of three.
  tree.window.key(Qt::Key_Right);
  tree.window.key(Qt::Key_Down);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "key.5");
  tree.window.key(Qt::Key_Return);
  // Return pressed 5, which is appended after the 1: $0.15.
  EXPECT_TRUE(amountIs("\u2212$0.15"));
  tree.window.key(Qt::Key_Down);
  tree.window.key(Qt::Key_Down);
  // Down twice then Right from 5 reaches the erase key, which is then checked by name and
  // description.
  tree.window.key(Qt::Key_Right);
  QWidget* erase = QApplication::focusWidget();
  EXPECT_EQ(erase->objectName(), QString::fromUtf8("key.\u232b"));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(erase)->text(QAccessible::Description), "Delete last digit");
  // Read again after moving, since the keypad's single stop follows the key last focused.
  std::vector<QWidget*> again = TamselFocus::tabStops(tree.page());
  EXPECT_NE(std::find(again.begin(), again.end(), erase), again.end()) << "Tab comes back to the key last used";

  // The amount label exposes its value as the name and its role on the page as the description.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(amount);
  EXPECT_EQ(face->text(QAccessible::Name), QString::fromUtf8("\u2212$0.15"));
  EXPECT_EQ(face->text(QAccessible::Description), "Amount");
}

// --- Structure ----------------------------------------------------------------------------------

// The interfaces of every shown list in the window.
std::vector<QAccessibleInterface*> listsIn(QWidget* window) {
  std::vector<QAccessibleInterface*> lists;
  // Only visible lists count, so lists on hidden pages are not returned.
  for (TamselList* list : window->findChildren<TamselList*>()) {
    if (list->isVisible()) lists.push_back(QAccessible::queryAccessibleInterface(list));
  }
  return lists;
}

TEST(StructureTest, RowsAreItemsOfAListAndRowButtonsNameTheirRow) {
  ScreenTree tree;
  const std::string userId = *tree.service.userIdOf(ScreenTree::kEmail);
  // Two places are seeded, so the list holds exactly two rows, with School second.
  tree.service.addPlace(userId, FakePlaceSeed{"Office", std::nullopt, 48.87, 2.33, 100});
  tree.service.addPlace(userId, FakePlaceSeed{"School", std::nullopt, 48.86, 2.30, 100});
  // Ben joins the household, so the Household page shows a member with a remove button.
  const std::string ben = tree.service.addUser("ben@example.com", "ben's password", "Ben");
  tree.service.joinHousehold(ben, userId);
  tree.launch();
  ASSERT_TRUE(tree.signInToHome());

  ASSERT_TRUE(pumpEventsUntil(accountPage(tree, "settings.places", "Places")));
  // Waits until exactly one list shows, the Places list.
  ASSERT_TRUE(pumpEventsUntil([&] { return listsIn(tree.window.widget()).size() == 1; }));
  QAccessibleInterface* places = listsIn(tree.window.widget()).front();
  EXPECT_EQ(places->role(), QAccessible::List);
  ASSERT_EQ(places->childCount(), 2);
  QAccessibleInterface* second = places->child(1);
  EXPECT_EQ(second->role(), QAccessible::ListItem);
  EXPECT_EQ(second->text(QAccessible::Name), "School");
  // indexOfChild gives School's position, which a reader speaks as 2 of 2.
  EXPECT_EQ(places->indexOfChild(second), 1) << "School, 2 of 2";
  // The row's object name past its first 13 characters is appended to "places.delete." to find
  // that row's delete button.
  auto* remove = tree.window.findVisible<TamselButton>(QStringLiteral("places.delete.") +
                                                       qobject_cast<QWidget*>(second->object())->objectName().mid(13));
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(QAccessible::queryAccessibleInterface(remove)->text(QAccessible::Name), "Delete School");

  // Escape goes back from Places to Account.
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return pageTitle(tree) == "Account"; }));
  press(tree, "settings.household");
  ASSERT_TRUE(pumpEventsUntil([&] { return pageTitle(tree) == "Household"; }));
  // The remove button's object name carries Ben's user id.
  ASSERT_TRUE(pumpEventsUntil([&] {
    return tree.window.findVisible(QStringLiteral("household.remove.") + QString::fromStdString(ben)) != nullptr;
  }));
  QWidget* removeBen = tree.window.findVisible(QStringLiteral("household.remove.") + QString::fromStdString(ben));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(removeBen)->text(QAccessible::Name), "Remove Ben");
}

// The home map's markers are heard by whom and what they stand for, never by a symbol's name.
TEST(StructureTest, TheMapsMarkersAreNamedByMemberAndPlace) {
  FamilyMapView view;
  HouseholdMember ana;
  ana.name = "Ana";
  ana.initial = "A";
  ana.latitude = 48.85;
  ana.longitude = 2.35;
  ana.status = "At home";
  ::pelmora::Place office;
  office.name = "Office";
  office.latitude = 48.87;
  office.longitude = 2.33;
  office.radiusMeters = 100;
  view.resize(600, 400);
  view.show();
  view.update({ana}, {office});
  // The markers are the map's accessible children, here the member first and then the place.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.map());
  std::vector<QString> names;
  for (int i = 0; i < face->childCount(); ++i) names.push_back(face->child(i)->text(QAccessible::Name));
  EXPECT_EQ(names, (std::vector<QString>{"Ana", "Office"}));
  EXPECT_EQ(face->child(0)->text(QAccessible::Description), "At home");
  // Each marker name must pass the same understandable check as the controls.
  for (const QString& name : names) EXPECT_TRUE(understandable(name)) << name.toStdString();
}

}  // namespace
}  // namespace pelmora::testing
