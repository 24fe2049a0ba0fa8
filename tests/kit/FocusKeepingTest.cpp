// Where the keyboard stays: on a card or tile it stops at, and across a render that makes the rows
// anew.

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFocusKeeping.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselStat.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace pelmora {
namespace {

// Every widget that took the keyboard while it lives, in order: each is a focus a reader speaks.
class FocusTrail final {
 public:
  FocusTrail() {
    connection_ = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget* /*old*/, QWidget* now) {
      if (now != nullptr) taken.push_back(now);
    });
  }
  ~FocusTrail() { QObject::disconnect(connection_); }
  FocusTrail(const FocusTrail&) = delete;
  FocusTrail& operator=(const FocusTrail&) = delete;

  std::vector<QPointer<QWidget>> taken;

 private:
  QMetaObject::Connection connection_;
};

QWidget* card(const QString& name, const QString& heading, const QString& value) {
  auto* made = new TamselCard(18, new TamselLabel(value, TamselFont::system(14), Tamsel::ink()));
  made->setObjectName(name);
  made->setReading(heading, value);
  return made;
}

// The three cards a render makes, the second saying `groceries`.
std::vector<QWidget*> cards(const QString& groceries) {
  return {card("card.budget", "Budget", "This month"), card("card.groceries", "Groceries", groceries),
          card("card.calendar", "Calendar", "Nothing scheduled")};
}

QString spoken(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face->text(QAccessible::Name) + ", " + face->text(QAccessible::Description);
}

// A card or a tile is a Tab stop a reader speaks by its heading and value, with the ring only while
// the keyboard brought the focus.
TEST(ReadingStopTest, CardsAndTilesAreTabStopsSpokenByHeadingAndValueRingedForTheKeyboardOnly) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* before = new QPushButton(QStringLiteral("Before"));
  QWidget* groceries = card("card.groceries", "Groceries", "4 of 5 to buy");
  auto* tile = new TamselStat(QStringLiteral("Spent"), QStringLiteral("$333.84"), std::nullopt, true);
  column->addWidget(before);
  column->addWidget(groceries);
  column->addWidget(tile);
  testing::settle(window, QSize(320, 300));
  QApplication::setActiveWindow(&window);
  before->setFocus(Qt::TabFocusReason);

  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), groceries);
  EXPECT_EQ(spoken(groceries), "Groceries, 4 of 5 to buy");
  const QImage ringed = groceries->grab().toImage();
  EXPECT_TRUE(testing::sameColor(ringed.pixelColor(1, groceries->height() / 2), TamselFocus::ringColors()[0], 40))
      << "the ring along the card's edge";
  QTest::keyClick(groceries, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), tile);
  EXPECT_EQ(spoken(tile), "Spent, $333.84");

  // Focus that came otherwise (a click elsewhere, then a program) shows no ring.
  QTest::mouseClick(before, Qt::LeftButton);
  groceries->setFocus(Qt::OtherFocusReason);
  const QImage plain = groceries->grab().toImage();
  EXPECT_FALSE(testing::sameColor(plain.pixelColor(1, groceries->height() / 2), TamselFocus::ringColors()[0], 40));
}

using Row = TamselFocusKeeping::Row;

// The three cards a render makes, the second saying `groceries`, each keyed by its name.
std::vector<Row> keyedCards(const QString& groceries) {
  std::vector<Row> rows;
  for (QWidget* made : cards(groceries)) rows.push_back(Row::made(std::unique_ptr<QWidget>(made), made->objectName()));
  return rows;
}

// A column in a shown, active window, its rows placed by its keeper.
class KeptColumn {
 public:
  KeptColumn() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(scroll);
    layout->addWidget(outside);
    testing::settle(window, QSize(320, 480));
    QApplication::setActiveWindow(&window);
  }

  QWidget window;
  TamselScroll* scroll = new TamselScroll(24, 16);
  // The next control after the column, where Qt would send the keyboard.
  QPushButton* outside = new QPushButton(QStringLiteral("Outside"));
  TamselFocusKeeping keeper{*scroll};
};

// The bound only delays a failure.
bool pumpUntil(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

struct RenderCase {
  const char* name;
  QString groceries;
  // Whether the card with the keyboard stays the same widget.
  bool keptItself;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class FocusKeepingRowsTest : public ::testing::TestWithParam<RenderCase> {};

// Rows made anew by a render: the keyboard stays on its card, which a reader hears again only when
// its texts changed, and never passes through another control on the way. The copy of a card that
// reads the same is the column's own to let go.
TEST_P(FocusKeepingRowsTest, TheCardWithTheKeyboardKeepsItAcrossARender) {
  const RenderCase& c = GetParam();
  KeptColumn column;
  column.keeper.place(keyedCards("4 of 5 to buy"));
  QPointer<QWidget> held = column.window.findChild<QWidget*>("card.groceries");
  held->setFocus(Qt::TabFocusReason);

  FocusTrail trail;
  std::vector<Row> next = keyedCards(c.groceries);
  QPointer<QWidget> copy = next[1].widget();
  column.keeper.place(std::move(next));
  QApplication::processEvents();

  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), "card.groceries");
  EXPECT_EQ(spoken(focus), "Groceries, " + c.groceries);
  EXPECT_EQ(focus == held.data(), c.keptItself);
  EXPECT_EQ(copy.isNull(), c.keptItself) << "a copy left unshown is deleted, one shown is kept";
  const auto groceries = column.window.findChildren<QWidget*>("card.groceries");
  EXPECT_EQ(std::count_if(groceries.begin(), groceries.end(), [](const QWidget* w) { return w->isVisible(); }), 1)
      << "one card of a kind in the column";
  EXPECT_EQ(column.scroll->rows().size(), 3U);
  EXPECT_EQ(column.scroll->rows()[1], focus) << "in its place";
  const std::vector<QPointer<QWidget>> expected =
      c.keptItself ? std::vector<QPointer<QWidget>>{} : std::vector<QPointer<QWidget>>{focus};
  EXPECT_EQ(trail.taken, expected) << "no other control took the keyboard on the way";
}

INSTANTIATE_TEST_SUITE_P(Kit, FocusKeepingRowsTest,
                         ::testing::Values(RenderCase{"SameTexts", "4 of 5 to buy", true},
                                           RenderCase{"NewTexts", "3 of 5 to buy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A card is found by its key, never by its name or its place: cards of one name before it may go,
// and the keyboard still lands on its own card's copy.
TEST(FocusKeepingTest, ACardIsFoundByItsKeyWhateverComesOrGoesBeforeIt) {
  KeptColumn column;
  auto named = [](const QString& heading, const QString& value) { return card("card", heading, value); };
  std::vector<Row> first;
  first.push_back(Row::made(std::unique_ptr<QWidget>(named("Budget", "This month")), "budget"));
  first.push_back(Row::made(std::unique_ptr<QWidget>(named("Groceries", "4 of 5 to buy")), "groceries"));
  column.keeper.place(std::move(first));
  column.scroll->rows()[1]->setFocus(Qt::TabFocusReason);

  std::vector<Row> next;
  next.push_back(Row::made(std::unique_ptr<QWidget>(named("Groceries", "3 of 5 to buy")), "groceries"));
  next.push_back(Row::made(std::unique_ptr<QWidget>(named("Calendar", "Nothing scheduled")), "calendar"));
  column.keeper.place(std::move(next));
  QApplication::processEvents();
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(spoken(QApplication::focusWidget()), "Groceries, 3 of 5 to buy");
}

// A lent row is its owner's: left out, it goes back to the owner hidden, never deleted, even when
// it held the keyboard; shown again, it is the same widget.
TEST(FocusKeepingTest, ALentRowGoesBackToItsOwnerAndIsNeverDeleted) {
  KeptColumn column;
  QWidget owner;
  QPointer<QWidget> lent = card("card.map", "Map", "Where everyone is");
  lent->setParent(&owner);
  std::vector<Row> first;
  first.push_back(Row::lent(*lent));
  first.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "This month")), "budget"));
  column.keeper.place(std::move(first));
  lent->setFocus(Qt::TabFocusReason);

  std::vector<Row> next;
  next.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "This month")), "budget"));
  column.keeper.place(std::move(next));
  QApplication::processEvents();
  ASSERT_FALSE(lent.isNull());
  EXPECT_EQ(lent->parentWidget(), &owner);
  EXPECT_TRUE(lent->isHidden());

  std::vector<Row> again;
  again.push_back(Row::lent(*lent));
  column.keeper.place(std::move(again));
  EXPECT_EQ(column.scroll->rows(), std::vector<QWidget*>{lent.data()});
}

// The keeper named with the rows takes the keyboard once they are laid out (a turn later), when
// the row that had it has no copy; a copy comes first.
TEST(FocusKeepingTest, TheKeeperTakesTheKeyboardATurnLaterWhenTheRowThatHadItIsGone) {
  KeptColumn column;
  std::vector<Row> first;
  first.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "This month")), "budget"));
  column.keeper.place(std::move(first));
  column.scroll->rows()[0]->setFocus(Qt::TabFocusReason);

  FocusTrail trail;
  auto retry = std::make_unique<QPushButton>(QStringLiteral("Retry"));
  QPointer<QPushButton> taker(retry.get());
  std::vector<Row> error;
  error.push_back(Row::made(std::move(retry)));
  column.keeper.place(std::move(error), [taker] { return taker.data(); });
  EXPECT_FALSE(taker->hasFocus()) << "not before the rows are laid out";
  EXPECT_TRUE(pumpUntil([&] { return taker->hasFocus(); }));
  EXPECT_EQ(trail.taken, std::vector<QPointer<QWidget>>{taker.data()}) << "not through the control outside";

  // A copy of the row with the keyboard takes it before any keeper.
  std::vector<Row> keyed;
  keyed.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "Next month")), "budget"));
  column.keeper.place(std::move(keyed));
  column.scroll->rows()[0]->setFocus(Qt::TabFocusReason);
  std::vector<Row> copied;
  copied.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "This month")), "budget"));
  bool asked = false;
  column.keeper.place(std::move(copied), [&asked]() -> QWidget* {
    asked = true;
    return nullptr;
  });
  QApplication::processEvents();
  EXPECT_EQ(spoken(QApplication::focusWidget()), "Budget, This month");
  EXPECT_FALSE(asked);
}

// Rows placed again before the turn comes take the hand-over from the rows before them, and a
// keeper that goes before its turn comes (its screen closed) takes its turn with it.
TEST(FocusKeepingTest, OnlyTheNewestRowsHandOverAndAGoneKeeperNone) {
  for (const bool keeperGone : {false, true}) {
    SCOPED_TRACE(keeperGone ? "the keeper is gone" : "newer rows came");
    KeptColumn column;
    auto keeper = std::make_unique<TamselFocusKeeping>(*column.scroll);
    std::vector<Row> first;
    first.push_back(Row::made(std::unique_ptr<QWidget>(card("card.budget", "Budget", "This month"))));
    keeper->place(std::move(first));
    column.scroll->rows()[0]->setFocus(Qt::TabFocusReason);

    auto spinner = std::make_unique<QPushButton>(QStringLiteral("Loading"));
    QPointer<QPushButton> loading(spinner.get());
    std::vector<Row> rows;
    rows.push_back(Row::made(std::move(spinner)));
    keeper->place(std::move(rows), [loading] { return loading.data(); });
    auto list = std::make_unique<QPushButton>(QStringLiteral("List"));
    QPointer<QPushButton> back(list.get());
    if (keeperGone) {
      keeper.reset();
    } else {
      std::vector<Row> newer;
      newer.push_back(Row::made(std::move(list)));
      keeper->place(std::move(newer), [back] { return back.data(); });
    }
    QApplication::processEvents();
    QApplication::processEvents();
    if (keeperGone) {
      EXPECT_FALSE(loading->hasFocus());
    } else {
      EXPECT_TRUE(pumpUntil([&] { return back->hasFocus(); }));
    }
  }
}

}  // namespace
}  // namespace pelmora
