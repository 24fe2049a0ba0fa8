// A member whose household changes under the window while she works: the real screens and
// services against the household service on loopback, driven as she would.

#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/shell/MainScreen.h"
#include "desktop/screens/shell/RootViewHolder.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelmora::testing {
namespace {

constexpr const char* kNoorEmail = "noor@example.com";

// Noor is a member of Ana's household, whose list holds milk.
class HouseholdMovedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ana = *tree.service.userIdOf(ScreenTree::kEmail);
    noor = tree.service.addUser(kNoorEmail, ScreenTree::kPassword, "Noor");
    tree.service.joinHousehold(noor, ana);
    tree.service.renameHousehold(ana, "The Okafors");
    tree.service.addGrocery(ana, "Milk");
  }

  QLineEdit* field(const char* label) const { return tree.window.findVisible<QLineEdit>(label); }
  TamselBanner* notice() const { return tree.window.findVisible<TamselBanner>("main.notice"); }

  std::size_t timesSpoken(const ListeningReader& reader, const QString& text) const {
    const std::vector<QString> spoken = reader.spoken();
    return static_cast<std::size_t>(std::count(spoken.begin(), spoken.end(), text));
  }

  ScreenTree tree;
  std::string ana;
  std::string noor;
};

// Removed while her add form is open: Save is refused on the form, which keeps her text; back on
// the list, the window opens anew on Home in her own household and says so on a line of its own,
// spoken once, which the keyboard reaches and dismisses.
TEST_F(HouseholdMovedTest, RemovedWhileAddingSheIsToldOnTheFormThenByALineOverHerNewHousehold) {
  tree.launch();
  tree.logIn(kNoorEmail, ScreenTree::kPassword);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.highlightedTab() == "tab.home"; }));
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* count = tree.window.findVisible<TamselLabel>("home.household.count");
    return count != nullptr && count->text() == "2 in your household";
  }));
  QPointer<QWidget> firstMain = tree.window.findVisible("main");
  tree.window.key(Qt::Key_3, Qt::ControlModifier);
  ASSERT_EQ(tree.contentName(), "groceries");
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New item");
  tree.window.type(field("Item"), "Noor's late item");

  tree.service.startHousehold(noor);
  tree.window.click(tree.window.findVisible("nav.save"));
  TamselLabel* refusal = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    refusal = tree.window.findVisible<TamselLabel>("form.error");
    return refusal != nullptr;
  }));
  EXPECT_EQ(refusal->text(), "You're no longer a member of this household.");
  EXPECT_EQ(field("Item")->text(), "Noor's late item");
  EXPECT_EQ(tree.pageTitle(), "New item") << "the form she is on stays";
  tree.window.save("household-moved-refused");

  ListeningReader reader;
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] {
    QWidget* main = tree.window.findVisible("main");
    return main != nullptr && main != firstMain.data() && notice() != nullptr && tree.highlightedTab() == "tab.home";
  }));
  const QString told = QString::fromUtf8(
      "You're no longer a member of \u201CThe Okafors\u201D: you were removed, or left it on another computer. "
      "You're now in \u201CNoor's household\u201D, a household of your own.");
  EXPECT_EQ(notice()->textView()->text(), told);
  ASSERT_TRUE(pumpEventsUntil([&] {
    auto* count = tree.window.findVisible<TamselLabel>("home.household.count");
    return count != nullptr && count->text() == "1 in your household";
  })) << "Home's family card counts her new household";
  // Home's reads came after the shell's own words: by now both would have been spoken.
  EXPECT_EQ(timesSpoken(reader, told), 1U);
  EXPECT_EQ(timesSpoken(reader, RootViewHolder::kHouseholdChanged), 0U);
  tree.window.save("household-moved");

  // The account's household page shows where she is now.
  tree.window.click(tree.window.findVisible("nav.avatar"));
  tree.window.click(tree.window.findVisible("settings.household"));
  QLineEdit* name = nullptr;
  ASSERT_TRUE(pumpEventsUntil([&] {
    name = field("household.name");
    return name != nullptr && !name->text().isEmpty();
  }));
  EXPECT_EQ(name->text(), "Noor's household");
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return field("household.name") == nullptr; }));
  tree.window.key(Qt::Key_Escape);
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.page() == nullptr; }));
  ASSERT_NE(notice(), nullptr) << "the line stays until dismissed";

  // The keyboard reaches the line's button; pressing it takes the line away and leaves the
  // keyboard on a named control of the window.
  ASSERT_TRUE(tree.tabTo("main.notice.dismiss"));
  tree.window.key(Qt::Key_Space);
  ASSERT_TRUE(pumpEventsUntil([&] { return notice() == nullptr; }));
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_TRUE(tree.window.findVisible("main")->isAncestorOf(focus));
  EXPECT_FALSE(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
  EXPECT_EQ(timesSpoken(reader, told), 1U) << "a page over the window opened and closed meanwhile";
}

}  // namespace
}  // namespace pelmora::testing
