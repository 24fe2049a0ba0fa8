// What a screen reader hears from keys whose effect the screen does not show by itself: a keypad
// key the amount cannot take, and an invite code arriving with its lifetime. The whole program
// against the fake household service, keys sent to the window as the keyboard sends them.

#include "desktop/kit/TamselLabel.h"
#include "tests/screens/ScreenTree.h"
#include "tests/support/ListeningReader.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <algorithm>

namespace pelmora::testing {
namespace {

class HeardKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.launch();
    ASSERT_TRUE(tree.signInToHome());
  }

  bool heard(const ListeningReader& reader, const QString& text) const {
    return pumpEventsUntil([&] {
      const auto spoken = reader.spoken();
      return std::find(spoken.begin(), spoken.end(), text) != spoken.end();
    });
  }

  ScreenTree tree;
};

// A key that changes nothing is answered all the same: the amount again, and when a digit no longer
// fits, that too.
TEST_F(HeardKeysTest, AKeyTheAmountCannotTakeIsAnswered) {
  tree.window.key(Qt::Key_4, Qt::ControlModifier);
  tree.window.click(tree.window.findVisible("nav.plus"));
  ASSERT_EQ(tree.pageTitle(), "New transaction");
  auto* amount = tree.window.findVisible<TamselLabel>("amount");
  ASSERT_NE(amount, nullptr);

  ListeningReader reader;
  tree.window.key(Qt::Key_0);
  EXPECT_TRUE(heard(reader, QString::fromUtf8("\u2212$0.00"))) << "0 at nothing: the amount again";
  tree.window.key(Qt::Key_Backspace);
  EXPECT_EQ(reader.spoken().size(), 2u) << "so is \u232b at nothing";

  for (Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_6, Qt::Key_5, Qt::Key_4, Qt::Key_7, Qt::Key_8})
    tree.window.key(digit);
  ASSERT_EQ(amount->text(), QString::fromUtf8("\u2212$123,654.78"));
  const std::size_t before = reader.spoken().size();
  tree.window.key(Qt::Key_0);
  EXPECT_EQ(amount->text(), QString::fromUtf8("\u2212$123,654.78"));
  EXPECT_TRUE(heard(reader, QString::fromUtf8("\u2212$123,654.78. No more digits fit in a transaction.")));
  EXPECT_EQ(reader.spoken().size(), before + 1);
}

// The invite page speaks a new code with its lifetime, and Tab stops on the two before the buttons.
TEST_F(HeardKeysTest, TheInviteCodeIsHeardWithItsLifetimeAndTabReachesIt) {
  tree.window.click(tree.window.findVisible("nav.avatar"));
  tree.window.click(tree.window.findVisible("settings.household"));
  ASSERT_TRUE(pumpEventsUntil([&] { return tree.window.findVisible("household.invitesomeone") != nullptr; }));
  ListeningReader reader;
  tree.window.click(tree.window.findVisible("household.invitesomeone"));
  auto* code = tree.window.findVisible<TamselLabel>("invite.code");
  ASSERT_TRUE(pumpEventsUntil([&] {
    code = tree.window.findVisible<TamselLabel>("invite.code");
    return code != nullptr && !code->text().isEmpty();
  }));
  const QString told = "Invite code " + code->text() + ". Expires in 7 days";
  ASSERT_TRUE(pumpEventsUntil([&] {
    const auto spoken = reader.spoken();
    return std::find(spoken.begin(), spoken.end(), told) != spoken.end();
  })) << "heard on arrival";

  QWidget* stop = tree.window.findVisible("invite.codeStop");
  ASSERT_NE(stop, nullptr);
  QWidget* copy = tree.window.findVisible("invite.copyCode");
  copy->setFocus(Qt::TabFocusReason);
  tree.window.key(Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), stop) << "Tab reaches the code and its lifetime";
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(stop);
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->text(QAccessible::Name), "Invite code " + code->text());
  EXPECT_EQ(face->text(QAccessible::Description), "Expires in 7 days");
  tree.window.save("invite-code-stop");
}

}  // namespace
}  // namespace pelmora::testing
