/*
 * Tests TamselList and TamselListRow: dividers and clipping, recycling of row widgets in long
 * lists, what a screen reader finds, keyboard movement, focusRow, keep, and a row's layout and
 * taps. The LongList fixture puts a list between two buttons in a TamselScroll, settles it at 360
 * by 400 and records each tapped index. Tests move the view through the scroll bar or with QTest
 * key clicks, then compare rowWidgets, indexOf, rowRect and currentIndex, and query QAccessible
 * interfaces for the list and its rows.
 */
#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselScroll.h"
#include "tests/kit/KitTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

// Makes count title-only rows on the heap, titled by index, to hand to a list.
std::vector<QWidget*> rows(int count) {
  std::vector<QWidget*> result;
  for (int i = 0; i < count; ++i) {
    result.push_back(new TamselListRow(QStringLiteral("Row %1").arg(i)));
  }
  return result;
}

TEST(TamselListTest, PutsADividerOnlyBetweenNeighbours) {
  for (int n : {0, 1, 2, 5}) {
    TamselList list(rows(n));
    const int rowHeight = TamselListRow::heightFor(false);
    // n rows with a one-pixel divider between each pair of neighbours: five rows take 5 *
    // rowHeight + 4, and zero rows take 0 rather than -1.
    EXPECT_EQ(list.heightForWidth(320), n == 0 ? 0 : n * rowHeight + (n - 1)) << n;
    for (int i = 1; i < n; ++i) {
      // bottom() is top + height - 1, so a gap of 2 leaves exactly one pixel of divider between
      // rows.
      EXPECT_EQ(list.rowRect(i).top(), list.rowRect(i - 1).bottom() + 2) << n << " " << i;
    }
  }
}

TEST(TamselListTest, RowsAreAsWideAsTheList) {
  const std::vector<QWidget*> items = rows(3);
  TamselList list(items);
  testing::settle(list, QSize(320, list.heightForWidth(320)));
  for (QWidget* row : items) {
    EXPECT_EQ(row->width(), 320);
  }
  const QImage image = list.grab().toImage();
  // Column 0 at mid-height lies on the list's left border, expected in the line colour.
  EXPECT_TRUE(testing::sameColor(image.pixelColor(0, list.height() / 2), Tamsel::line(), 6));
  // The first pixel below row 0 is the divider, and row 1 starts one pixel lower.
  const int dividerY = items[0]->geometry().bottom() + 1;
  EXPECT_EQ(items[1]->y(), dividerY + 1);
  EXPECT_TRUE(testing::sameColor(image.pixelColor(160, dividerY), Tamsel::line()));
  // Two pixels above the divider is inside row 0, where the panel colour shows.
  EXPECT_TRUE(testing::sameColor(image.pixelColor(160, dividerY - 2), Tamsel::panel()));
}

// A row that paints its whole rectangle, as screen rows with a highlight do.
class FilledRow final : public QWidget {
 public:
  FilledRow() { setFixedHeight(40); }

 protected:
  // Paints its whole rectangle red, so any corner pixel left in the background colour proves the
  // list clipped it.
  void paintEvent(QPaintEvent* /*event*/) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST(TamselListTest, RowsAreClippedToTheRoundedCornersUnderTheBorder) {
  // Checked at both device pixel ratios; at() scales logical points by dpr to reach image pixels.
  for (qreal dpr : {1.0, 2.0}) {
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Tamsel::alt());
    host.setPalette(palette);
    auto* list = new TamselList({new FilledRow, new FilledRow}, &host);
    // Two rows of 40 plus one divider make 81.
    list->setGeometry(10, 10, 200, 81);
    testing::settle(host, QSize(220, 101));
    QImage image(host.size() * dpr, QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    host.render(&image);
    auto at = [&](int x, int y) { return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr)); };
    SCOPED_TRACE(dpr);
    // (10, 10) is the list's top-left pixel and (209, 90) its bottom-right one (10 + 200 - 1, 10 +
    // 81 - 1); background there means the red rows were cut off at the rounded corners.
    EXPECT_TRUE(testing::sameColor(at(10, 10), Tamsel::alt(), 8)) << "the top-left corner is the background";
    EXPECT_TRUE(testing::sameColor(at(209, 90), Tamsel::alt(), 8)) << "so is the bottom-right one";
    // Points on the left and top edges show the line colour, not red, so the border lies over the
    // rows.
    EXPECT_TRUE(testing::sameColor(at(10, 30), Tamsel::line(), 8)) << "the border is drawn over the row";
    EXPECT_TRUE(testing::sameColor(at(110, 10), Tamsel::line(), 8));
    // Well inside the first row, its own fill shows.
    EXPECT_TRUE(testing::sameColor(at(110, 30), QColor(Qt::red)));
  }
}

// A long list in a scroll area, with a button before and after it, as a screen holds one.
struct LongList {
  // Builds the list from the source, puts it between the two buttons, settles it and makes the
  // column the active window before any key focus is given; area is read from the column only
  // after that.
  explicit LongList(int count, const QString& prefix = QStringLiteral("Row")) {
    list = new TamselList(source(count, prefix));
    column.setRows({before, list, after});
    testing::settle(column, QSize(360, 400));
    QApplication::setActiveWindow(&column);
    area = column.scroll();
  }

  // Every third index answers true to the first callback; the key test swaps in an all-false
  // source to get rows one line high. Each row's action records its index in taps.
  TamselList::Source source(int count, const QString& prefix) {
    return TamselListRow::source(
        count, [](int index) { return index % 3 == 0; },
        [this, prefix](int index) {
          return TamselListRow::Content{prefix + QStringLiteral(" %1").arg(index), std::nullopt, std::nullopt,
                                        [this, index] { taps.push_back(index); }};
        });
  }

  // Maps each live row widget into the viewport and keeps the titles of those overlapping it, even
  // in part.
  std::vector<QString> titlesInView() const {
    std::vector<QString> titles;
    for (QWidget* row : list->rowWidgets()) {
      const QRect inViewport(row->mapTo(area->viewport(), QPoint()), row->size());
      if (inViewport.intersects(area->viewport()->rect())) {
        titles.push_back(static_cast<TamselListRow*>(row)->title());
      }
    }
    return titles;
  }

  // Declared first, so it exists before the constructor body hands it the buttons and the list.
  TamselScroll column{0, 0};
  QPushButton* before = new QPushButton(QStringLiteral("Before"));
  QPushButton* after = new QPushButton(QStringLiteral("After"));
  QScrollArea* area = nullptr;
  TamselList* list = nullptr;
  std::vector<int> taps;
};

TEST(TamselListTest, HoldsWidgetsOnlyForTheRowsInViewAndShowsTheRightOnes) {
  LongList view(3000);
  const int perRow = TamselListRow::heightFor(false);
  // Taller than all the rows at one-line height alone, since dividers lie between them and every
  // third row answers true to the source's first callback.
  EXPECT_GT(view.list->height(), 3000 * perRow) << "the list is as tall as all its rows";
  // Far fewer child widgets than 3000 rows show that only rows in view get a widget.
  EXPECT_LT(view.list->findChildren<QWidget*>().size(), 40) << "but holds a widget for those in view only";

  for (int index : {1500, 2999, 0}) {
    // The list's offset in the column plus the row's top within the list scrolls that row to the
    // top of the viewport.
    view.area->verticalScrollBar()->setValue(view.list->y() + view.list->rowRect(index).top());
    QApplication::processEvents();
    const auto titles = view.titlesInView();
    ASSERT_FALSE(titles.empty());
    // The middle, the last and then the first row, so widgets are rebound in both directions.
    EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("Row %1").arg(index)), titles.end()) << index;
    for (QWidget* row : view.list->rowWidgets()) {
      // Each live widget must sit at its own index's rectangle and show that index's title; a
      // widget rebound to the wrong index fails here.
      EXPECT_EQ(row->geometry(), view.list->rowRect(view.list->indexOf(row)));
      EXPECT_EQ(static_cast<TamselListRow*>(row)->title(), QStringLiteral("Row %1").arg(view.list->indexOf(row)))
          << "no row shows another's entry";
    }
  }
  EXPECT_LT(view.list->findChildren<QWidget*>().size(), 40) << "scrolled-out rows are recycled";

  // A 10-row source replaces the 3000: every live widget must show the new titles, and the height
  // shrinks to match.
  view.list->setSource(view.source(10, QStringLiteral("New")));
  QApplication::processEvents();
  for (QWidget* row : view.list->rowWidgets()) {
    EXPECT_TRUE(static_cast<TamselListRow*>(row)->title().startsWith(QStringLiteral("New"))) << "no stale row";
  }
  EXPECT_EQ(view.list->height(), view.list->heightForWidth(view.list->width()));
}

// A reader counts a list's rows and tells where a row stands from the list's children: every row is
// one, in row order, whether it has a widget now or not.
TEST(TamselListTest, AReaderFindsEveryRowAtItsPlaceNotOnlyThoseInView) {
  LongList view(200);
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.list);
  // All 200 rows count, though only the rows in view have widgets.
  ASSERT_EQ(face->childCount(), 200);
  for (QWidget* row : view.list->rowWidgets()) {
    const int index = view.list->indexOf(row);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(row);
    // For a live row, the list's child at its index is the row's own interface, and the reverse
    // lookup agrees.
    EXPECT_EQ(face->child(index), shown);
    EXPECT_EQ(face->indexOfChild(shown), index);
  }
  ASSERT_EQ(view.list->rowWidget(150), nullptr) << "row 150 is out of view";
  // An out-of-view row still gets an interface: a list item whose parent is the list.
  QAccessibleInterface* away = face->child(150);
  ASSERT_NE(away, nullptr);
  EXPECT_EQ(away->role(), QAccessible::ListItem);
  EXPECT_EQ(away->parent(), face);
  EXPECT_EQ(face->indexOfChild(away), 150);
  EXPECT_EQ(face->child(150), away) << "made once and kept";
  // Indices run 0 to 199, so 200 gives nothing.
  EXPECT_EQ(face->child(200), nullptr);

  view.list->setSource(view.source(10, QStringLiteral("New")));
  QApplication::processEvents();
  EXPECT_EQ(face->childCount(), 10);
  // Once the source shrinks to 10 rows, the interface made for row 150 reports itself invalid.
  EXPECT_FALSE(away->isValid()) << "a row gone from the list is gone for a reader too";
}

TEST(TamselListTest, TabEntersOnOneRowTheArrowsMoveAndTabLeaves) {
  LongList view(200);
  view.before->setFocus(Qt::TabFocusReason);
  // Tab from the Before button lands on row 0.
  QTest::keyClick(view.before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), view.list->rowWidget(0));

  // Rows that fit in the viewport at one-line height; moving five past that forces the view to
  // scroll.
  const int visibleRows = view.area->viewport()->height() / TamselListRow::heightFor(false);
  for (int i = 0; i < visibleRows + 5; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
  const int reached = visibleRows + 5;
  QWidget* focused = QApplication::focusWidget();
  ASSERT_EQ(view.list->indexOf(focused), reached);
  const QRect inViewport(focused->mapTo(view.area->viewport(), QPoint()), focused->size());
  EXPECT_TRUE(view.area->viewport()->rect().contains(inViewport)) << "the focused row is scrolled into view";
  // Focus came by keys, so the ring is expected.
  EXPECT_TRUE(TamselFocus::showsRing(*focused));
  QTest::keyClick(focused, Qt::Key_Return);
  // Return fires the focused row's action exactly once, with its index.
  EXPECT_EQ(view.taps, std::vector<int>{reached});

  QTest::keyClick(focused, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), view.after) << "Tab leaves the list";
  QTest::keyClick(view.after, Qt::Key_Backtab);
  // Backtab returns to the row left by Tab, not to row 0.
  EXPECT_EQ(view.list->indexOf(QApplication::focusWidget()), reached) << "and comes back to the same row";

  view.area->verticalScrollBar()->setValue(view.area->verticalScrollBar()->maximum());
  QApplication::processEvents();
  // Scrolling the focused row out of view keeps its widget and its focus.
  EXPECT_EQ(view.list->indexOf(QApplication::focusWidget()), reached) << "scrolling away keeps the focused row";
}

// A key from a row of a long list, and where it takes the keyboard. A page is what the scroll area
// shows, so the page keys are told in rows in view.
struct ListKeyCase {
  const char* name;
  int from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // Works out the target row from the rows in view and the last index, so page cases need no fixed
  // viewport size.
  std::function<int(int rowsInView, int last)> expected;
};

// Lets gtest print a case by its name in failure output.
void PrintTo(const ListKeyCase& c, std::ostream* out) { *out << c.name; }

class TamselListKeysTest : public ::testing::TestWithParam<ListKeyCase> {};

TEST_P(TamselListKeysTest, MovesTheCurrentRowAndTheViewFollows) {
  const ListKeyCase& c = GetParam();
  LongList view(200);
  // Every row one line high, so a page is a whole number of rows.
  view.list->setSource(TamselListRow::source(
      200, [](int) { return false; },
      [](int index) {
        return TamselListRow::Content{QStringLiteral("Row %1").arg(index), {}, {}, [] {}};
      }));
  QApplication::processEvents();
  // Rows one line high, each with its one-pixel divider: with 44-pixel rows, a 300-pixel viewport
  // would hold 300 / 45 = 6.
  const int rowsInView = view.area->viewport()->height() / (TamselListRow::heightFor(false) + 1);
  view.before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(view.before, Qt::Key_Tab);
  // Down from row 0 as many times as the case's starting row.
  for (int i = 0; i < c.from; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  }
  ASSERT_EQ(view.list->indexOf(QApplication::focusWidget()), c.from);

  QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
  QWidget* focused = QApplication::focusWidget();
  const int expected = c.expected(rowsInView, 199);
  EXPECT_EQ(view.list->indexOf(focused), expected);
  // Both the keyboard and currentIndex must land on the expected row.
  EXPECT_EQ(view.list->currentIndex(), expected);
  ASSERT_NE(focused, nullptr);
  const QRect inViewport(focused->mapTo(view.area->viewport(), QPoint()), focused->size());
  EXPECT_TRUE(view.area->viewport()->rect().contains(inViewport)) << "the view follows the current row";
  EXPECT_TRUE(TamselFocus::showsRing(*focused));
}

// pageDown from 2 moves one page of rows; pageUpStopsAtTheFirst starts at 3, less than a page, so
// it clamps at 0; the Ctrl variants of Home and End go where the plain keys go.
INSTANTIATE_TEST_SUITE_P(
    Kit, TamselListKeysTest,
    ::testing::Values(
        ListKeyCase{"downOne", 3, Qt::Key_Down, Qt::NoModifier, [](int, int) { return 4; }},
        ListKeyCase{"upStopsAtTheFirst", 0, Qt::Key_Up, Qt::NoModifier, [](int, int) { return 0; }},
        ListKeyCase{"pageDown", 2, Qt::Key_PageDown, Qt::NoModifier, [](int page, int) { return 2 + page; }},
        ListKeyCase{"pageUp", 30, Qt::Key_PageUp, Qt::NoModifier, [](int page, int) { return 30 - page; }},
        ListKeyCase{"pageUpStopsAtTheFirst", 3, Qt::Key_PageUp, Qt::NoModifier, [](int, int) { return 0; }},
        ListKeyCase{"end", 1, Qt::Key_End, Qt::NoModifier, [](int, int last) { return last; }},
        ListKeyCase{"ctrlEnd", 1, Qt::Key_End, Qt::ControlModifier, [](int, int last) { return last; }},
        ListKeyCase{"home", 12, Qt::Key_Home, Qt::NoModifier, [](int, int) { return 0; }},
        ListKeyCase{"ctrlHome", 12, Qt::Key_Home, Qt::ControlModifier, [](int, int) { return 0; }}),
    [](const ::testing::TestParamInfo<ListKeyCase>& info) { return std::string(info.param.name); });

TEST(TamselListTest, PageDownFromTheLastPageAndEndThenHomeCrossTheWholeList) {
  LongList view(3000);
  view.before->setFocus(Qt::TabFocusReason);
  QTest::keyClick(view.before, Qt::Key_Tab);
  // End jumps from row 0 straight to the last of the 3000 rows.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
  ASSERT_EQ(view.list->indexOf(QApplication::focusWidget()), 2999);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
  EXPECT_EQ(view.list->indexOf(QApplication::focusWidget()), 2999) << "the last row stays";
  const auto titles = view.titlesInView();
  EXPECT_NE(std::find(titles.begin(), titles.end(), QStringLiteral("Row 2999")), titles.end());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
  EXPECT_EQ(view.list->indexOf(QApplication::focusWidget()), 0);
  // Fewer than 40 widgets after End and Home show the rows jumped over were never made.
  EXPECT_LT(view.list->findChildren<QWidget*>().size(), 40) << "no widget for the rows jumped over";
}

TEST(TamselListTest, APressOnARowThatIsBoundAnewBeforeTheReleaseTapsNothing) {
  LongList view(5);
  QWidget* row = view.list->rowWidget(1);
  // The press lands on row 1's widget, then the source is replaced before the release on that same
  // widget.
  testing::press(row, QPointF(10, 10));
  view.list->setSource(view.source(5, QStringLiteral("Other")));
  testing::release(row, QPointF(10, 10));
  // Neither the old row's action nor any new one fires.
  EXPECT_TRUE(view.taps.empty());
}

// A reader hears "Row 2, 3 of 5": the list is a list, its items the rows in row order (not the
// order their widgets were made in, nor the border drawn over them).
TEST(TamselListTest, AReaderFindsAListWhoseItemsAreTheRowsInOrder) {
  LongList view(5);
  // Rows bound anew are heard with their new titles.
  view.list->setSource(view.source(5, QStringLiteral("Again")));
  QApplication::processEvents();
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.list);
  ASSERT_EQ(face->role(), QAccessible::List);
  ASSERT_EQ(face->childCount(), 5);
  for (int i = 0; i < 5; ++i) {
    QAccessibleInterface* item = face->child(i);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::ListItem);
    // Names come from the source bound last, not the first one.
    EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("Again %1").arg(i));
    EXPECT_EQ(item->parent(), face);
    EXPECT_EQ(face->indexOfChild(item), i);
  }
}

// A row that is a check box to a reader (a reader speaks the change of a check box it is on, and of
// a list item nothing).
class CheckRow final : public QWidget, public TamselAccessible {
 public:
  // Its role, label and checked state are what a reader gets through TamselAccessible, each fixed
  // here but the title.
  CheckRow() { setFixedHeight(30); }
  QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
  QString accessibleLabel() const override { return title; }
  std::optional<bool> accessibleChecked() const override { return false; }
  QString title;
};

// Such rows stand each in a list item of its own, so a reader still counts every row as an item
// of the list, and finds a row's item where the row is, in view or not.
TEST(TamselListTest, RowsThatAreNotItemsStandInItemsAReaderCounts) {
  TamselScroll column{0, 0};
  // A hundred rows, every one 30 high to match CheckRow's fixed height, each made by the factory
  // and titled by its index in the binder.
  auto* list = new TamselList(TamselList::rows<CheckRow>(
      100, [](int) { return 30; }, [] { return new CheckRow; },
      [](CheckRow& row, int index) { row.title = QStringLiteral("Item %1").arg(index); }));
  column.setRows({list});
  testing::settle(column, QSize(300, 200));
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
  ASSERT_EQ(face->childCount(), 100);
  for (int index = 0; index < 100; ++index) {
    EXPECT_EQ(face->child(index)->role(), QAccessible::ListItem) << index;
  }
  const std::vector<QWidget*> shown = list->rowWidgets();
  ASSERT_FALSE(shown.empty());
  for (QWidget* row : shown) {
    const int index = list->indexOf(row);
    QAccessibleInterface* rowFace = QAccessible::queryAccessibleInterface(row);
    QAccessibleInterface* item = face->child(index);
    EXPECT_EQ(rowFace->role(), QAccessible::CheckBox);
    EXPECT_EQ(rowFace->text(QAccessible::Name), QStringLiteral("Item %1").arg(index));
    // Reader tree: list, then one item per row, then the row itself as the item's only child.
    EXPECT_EQ(rowFace->parent(), item) << "a row's parent is its item";
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0), rowFace);
    EXPECT_EQ(item->indexOfChild(rowFace), 0);
    EXPECT_EQ(face->indexOfChild(item), index);
    EXPECT_EQ(face->indexOfChild(rowFace), -1) << "the row is its item's child, not the list's";
    // The item covers exactly the row's rectangle.
    EXPECT_EQ(item->rect(), rowFace->rect());
  }
  ASSERT_EQ(list->rowWidget(90), nullptr) << "row 90 is out of view";
  // An out-of-view row's item has no row beneath it yet.
  EXPECT_EQ(face->child(90)->childCount(), 0);
  EXPECT_EQ(face->child(90), face->child(90)) << "made once and kept";
}

// Two kinds of row widget under one kind number: a new source never gets the other's widgets.
class TaggedRow final : public QWidget {
 public:
  // Holds a tag only; its binder does nothing, so the first source leaves plain TaggedRow widgets
  // behind.
  explicit TaggedRow(QString tag) : tag(std::move(tag)) { setFixedHeight(30); }
  QString tag;
};
// A second row type, whose binder checks what it is handed.
class CountedRow final : public QWidget {
 public:
  CountedRow() { setFixedHeight(30); }
  int bound = 0;
};

TEST(TamselListTest, ASourceOfAnotherRowTypeNeverGetsTheWidgetsOfTheOneBefore) {
  QWidget host;
  auto* list = new TamselList(TamselList::rows<TaggedRow>(
                                  3, [](int) { return 30; }, [] { return new TaggedRow(QStringLiteral("a")); },
                                  [](TaggedRow& /*row*/, int /*index*/) {}),
                              &host);
  list->setGeometry(0, 0, 200, 100);
  testing::settle(host, QSize(200, 100));
  ASSERT_NE(list->rowWidget(0), nullptr);

  std::vector<QWidget*> wrong;
  list->setSource(TamselList::rows<CountedRow>(
      3, [](int) { return 30; }, [] { return new CountedRow; },
      [&wrong](CountedRow& row, int /*index*/) {
        QWidget* widget = &row;
        // dynamic_cast catches a TaggedRow handed to the CountedRow binder.
        if (dynamic_cast<CountedRow*>(widget) == nullptr) wrong.push_back(widget);
      }));
  QApplication::processEvents();
  EXPECT_TRUE(wrong.empty()) << "a TaggedRow was bound as a CountedRow";
  for (int i = 0; i < 3; ++i) {
    EXPECT_NE(dynamic_cast<CountedRow*>(list->rowWidget(i)), nullptr) << i;
  }
}

TEST(TamselListTest, FocusRowGivesTheKeyboardToTheRowInPlaceAndScrollsToIt) {
  LongList view(200);
  // Row 150 is out of view at first; focusRow must make its widget, give it the keyboard, make it
  // current and scroll it fully into view.
  QWidget* stop = view.list->focusRow(150);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), stop);
  EXPECT_EQ(view.list->indexOf(stop), 150);
  EXPECT_EQ(view.list->currentIndex(), 150);
  const QRect inViewport(stop->mapTo(view.area->viewport(), QPoint()), stop->size());
  EXPECT_TRUE(view.area->viewport()->rect().contains(inViewport));

  // An index past the end goes to the last row, 199; an empty list gives nothing.
  EXPECT_EQ(view.list->indexOf(view.list->focusRow(500)), 199) << "past the end, the last row";
  view.list->setSource(view.source(0, QStringLiteral("None")));
  EXPECT_EQ(view.list->focusRow(0), nullptr);
}

TEST(TamselListTest, KeepMakesAScreensListOnceAndGivesItEachLaterSource) {
  QWidget owner;
  QPointer<TamselList> slot;
  // The first call makes the list, parents it to owner and stores it in slot.
  TamselList* first = TamselList::keep(slot, TamselList::fixedRows(rows(2)), &owner);
  ASSERT_EQ(first, slot.data());
  EXPECT_EQ(first->parentWidget(), &owner);
  EXPECT_TRUE(first->isHidden()) << "until a layout takes it in";
  // A second call returns the same list, now with the 4-row source.
  EXPECT_EQ(TamselList::keep(slot, TamselList::fixedRows(rows(4)), &owner), first);
  EXPECT_EQ(first->count(), 4);
}

TEST(TamselListRowTest, TitleOnlyRowIsPaddedElevenAboveAndBelow) {
  TamselListRow row(QStringLiteral("Milk"));
  const int titleHeight =
      TamselLabel(QStringLiteral("Milk"), TamselListRow::titleFont(), Tamsel::ink()).sizeHint().height();
  // 11 pixels above, the title's one-line height, 11 below.
  EXPECT_EQ(row.sizeHint().height(), 11 + titleHeight + 11);
  testing::settle(row, QSize(300, row.sizeHint().height()));
  // The title starts 14 from the left edge, 11 from the top.
  EXPECT_EQ(row.titleRect().topLeft(), QPointF(14, 11));
}

TEST(TamselListRowTest, ValueReservesItsWidthAndCutsALongTitleBeforeIt) {
  const QString value = QStringLiteral("$1,234.50");
  TamselListRow row(QString(60, QChar(u'M')), QStringLiteral("Sub"), value);
  testing::settle(row, QSize(360, row.sizeHint().height()));
  // The ceiling of the tabular-digit text width plus 2: a width of 70.3 would give 71 + 2 = 73.
  const int expected = static_cast<int>(std::ceil(TamselLabel::textWidth(value, TamselFont::monospacedDigits(15)))) + 2;
  const QRectF valueRect = row.valueRect();
  EXPECT_EQ(valueRect.width(), expected);
  // right() of a QRectF is left + width, so the value ends 14 in from the row's 360-pixel width.
  EXPECT_EQ(valueRect.right(), 360 - 14);
  // At least 8 pixels lie between the cut title and the value.
  EXPECT_LE(row.titleRect().right() + 8, valueRect.left());
  EXPECT_TRUE(row.displayedTitle().endsWith(QChar(0x2026)));
  EXPECT_LE(TamselLabel::textWidth(row.displayedTitle(), TamselListRow::titleFont()), row.titleRect().width());
  EXPECT_TRUE(TamselListRow::valueFont().tabularDigits);
}

TEST(TamselListRowTest, TapActionTakesAClickAnywhereAndShowsTheHand) {
  int taps = 0;
  TamselListRow tappable(QStringLiteral("Milk"), std::nullopt, std::nullopt, [&taps] { ++taps; });
  TamselListRow plain(QStringLiteral("Eggs"));
  for (TamselListRow* row : {&tappable, &plain}) {
    testing::settle(*row, QSize(300, row->sizeHint().height()));
    // Near the right edge and top, far from the title text, yet a click there still counts for the
    // row with an action.
    testing::click(row, QPointF(290, 5));
  }
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(tappable.cursor().shape(), Qt::PointingHandCursor);
  // The hand shows only on a row with a tap action.
  EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
}

TEST(TamselListRowTest, PressThatEndsOutsideIsNoTap) {
  int taps = 0;
  TamselListRow row(QStringLiteral("Milk"), std::nullopt, std::nullopt, [&taps] { ++taps; });
  testing::settle(row, QSize(300, row.sizeHint().height()));
  testing::press(&row, QPointF(10, 10));
  // Released 400 pixels down, well outside the row, so the press ends in no tap.
  testing::release(&row, QPointF(10, 400));
  EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace pelmora
