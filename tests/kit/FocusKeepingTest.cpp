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

struct RenderCase {
  const char* name;
  QString groceries;
  // Whether the card with the keyboard stays the same widget.
  bool keptItself;
};

void PrintTo(const RenderCase& c, std::ostream* out) { *out << c.name; }

class FocusKeepingRowsTest : public ::testing::TestWithParam<RenderCase> {};

// Rows made anew by a render: the keyboard stays on its card, which a reader hears again only when
// its texts changed, and never passes through another control on the way.
TEST_P(FocusKeepingRowsTest, TheCardWithTheKeyboardKeepsItAcrossARender) {
  const RenderCase& c = GetParam();
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  auto* scroll = new TamselScroll(24, 16);
  column->addWidget(scroll);
  scroll->setRows(cards("4 of 5 to buy"));
  testing::settle(window, QSize(320, 480));
  QApplication::setActiveWindow(&window);
  QPointer<QWidget> held = window.findChild<QWidget*>("card.groceries");
  held->setFocus(Qt::TabFocusReason);

  FocusTrail trail;
  TamselFocusKeeping::setRows(*scroll, cards(c.groceries));
  QApplication::processEvents();

  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  EXPECT_EQ(focus->objectName(), "card.groceries");
  EXPECT_EQ(spoken(focus), "Groceries, " + c.groceries);
  EXPECT_EQ(focus == held.data(), c.keptItself);
  const auto groceries = window.findChildren<QWidget*>("card.groceries");
  EXPECT_EQ(std::count_if(groceries.begin(), groceries.end(), [](const QWidget* w) { return w->isVisible(); }), 1)
      << "one card of a kind in the column";
  EXPECT_EQ(scroll->rows().size(), 3U);
  EXPECT_EQ(scroll->rows()[1], focus) << "in its place";
  const std::vector<QPointer<QWidget>> expected =
      c.keptItself ? std::vector<QPointer<QWidget>>{} : std::vector<QPointer<QWidget>>{focus};
  EXPECT_EQ(trail.taken, expected) << "no other control took the keyboard on the way";
}

INSTANTIATE_TEST_SUITE_P(Kit, FocusKeepingRowsTest,
                         ::testing::Values(RenderCase{"SameTexts", "4 of 5 to buy", true},
                                           RenderCase{"NewTexts", "3 of 5 to buy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
