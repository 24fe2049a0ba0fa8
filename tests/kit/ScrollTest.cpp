/*
 * Tests TamselScroll, a scrolling column built here with 24 px of padding around its rows and 16
 * px between them, along with pinEdges and OverlapRowLayout. rowOf makes rows of fixed height
 * whose width the column may stretch. The fixture settles the column at 400×300. Most tests follow
 * rows through successive setRows calls: how they are laid out, which replaced rows are deleted
 * later and which go back hidden to their own parent, what happens when owners or rows are deleted
 * from outside, and how Tab order and the kit's scroll bar behave. deliverDeletes flushes pending
 * deferred deletions so survivors can be checked at once.
 */
#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/OverlapRowLayout.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselScrollBar.h"
#include "desktop/kit/TamselToggle.h"
#include "tests/kit/KitTestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// A row of a fixed natural size that still lets its owner set its width.
QWidget* rowOf(int width, int height) {
  // Setting the minimum and maximum to the same value with a Fixed vertical policy pins the
  // height. The width policy stays Preferred, so resize only sets a natural width the column can
  // override.
  auto* row = new QWidget;
  row->setMinimumHeight(height);
  row->setMaximumHeight(height);
  row->resize(width, height);
  row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return row;
}

class TamselScrollTest : public ::testing::Test {
 protected:
  // 24 is the padding on every side and 16 the gap between rows, as the geometry checks show.
  TamselScroll scroll{24, 16};
  void show(QSize size = QSize(400, 300)) { testing::settle(scroll, size); }
  int viewportWidth() const { return scroll.scroll()->viewport()->width(); }
};

TEST_F(TamselScrollTest, EmptyColumnKeepsOnlyItsPadding) {
  scroll.setRows({});
  show();
  // An empty column needs 24 + 24 = 48 px of height, yet its document still fills the viewport.
  EXPECT_EQ(scroll.stack()->heightForWidth(viewportWidth()), 48);
  EXPECT_EQ(scroll.doc()->height(), scroll.scroll()->viewport()->height());
}

TEST_F(TamselScrollTest, RowsStartAtTheTopAndSpanTheColumn) {
  QWidget* narrow = rowOf(40, 30);
  QWidget* wide = rowOf(2000, 50);
  scroll.setRows({narrow, wide});
  show();
  // Both rows span the viewport width minus 2 × 24, whatever their natural width (40 or 2000). The
  // second row starts at 24 + 30 + 16 = 70.
  EXPECT_EQ(narrow->geometry(), QRect(24, 24, viewportWidth() - 48, 30));
  EXPECT_EQ(wide->geometry(), QRect(24, 24 + 30 + 16, viewportWidth() - 48, 50));
  EXPECT_EQ(scroll.doc()->width(), viewportWidth());
  // The document is exactly viewport-wide, so the 2000 px row causes no horizontal scroll bar.
  EXPECT_FALSE(scroll.scroll()->horizontalScrollBar()->isVisible());
}

TEST_F(TamselScrollTest, SecondSetRowsLeavesOnlyTheSecondList) {
  QPointer<QWidget> first = rowOf(10, 20);
  QWidget* kept = rowOf(10, 20);
  scroll.setRows({first.data(), kept});
  show();
  QWidget* second = rowOf(10, 20);
  // `first` leaves the document at once but is deleted only later, hence the wait. `kept` stays
  // parented to the document, and rows() follows the new order.
  scroll.setRows({second, kept});
  EXPECT_EQ(scroll.rows(), (std::vector<QWidget*>{second, kept}));
  EXPECT_FALSE(scroll.doc()->isAncestorOf(first));
  // Released: it stays a moment where a screen reader may still ask about it (see releaseLater).
  EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
  EXPECT_EQ(kept->parentWidget(), scroll.doc());
}

// Delivers pending deleteLater deletions now, so a test can tell what survived a replacement
// without waiting on the event loop.
void deliverDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Rows the caller made with a parent of its own (a screen keeping a form row between renders)
// survive being replaced, come back hidden to their owner and can be shown again; adopted rows
// are deleted. Run under AddressSanitizer, any use of a freed row fails here.
TEST_F(TamselScrollTest, BorrowedRowsSurviveReplacementAndComeBackAdoptedOnesAreDeleted) {
  QWidget owner;
  QPointer<QWidget> kept = rowOf(10, 20);
  kept->setParent(&owner);
  QPointer<QWidget> adopted = rowOf(10, 20);
  show();

  // Three rounds repeat the hand-over so a borrowed row is placed and returned several times. Each
  // round uses a new adopted row because the previous one has been deleted.
  for (int round = 0; round < 3; ++round) {
    scroll.setRows({kept.data(), adopted.data()});
    QApplication::processEvents();
    EXPECT_EQ(kept->parentWidget(), scroll.doc());
    EXPECT_TRUE(kept->isVisible());

    QWidget* fresh = rowOf(10, 30);
    scroll.setRows({fresh});
    deliverDeletes();
    ASSERT_FALSE(kept.isNull()) << "round " << round;
    EXPECT_EQ(kept->parentWidget(), &owner);
    EXPECT_TRUE(kept->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return adopted.isNull(); }));
    adopted = rowOf(10, 20);
    kept->resize(33, 20);  // the owner still uses it between renders
  }
  // The adopted row made in the last round was never given to the column and has no parent, so the
  // test frees it.
  delete adopted.data();
}

TEST_F(TamselScrollTest, RowPassedAgainStaysAndRepeatsAndNullsAreSkipped) {
  QWidget* row = rowOf(10, 20);
  // The null entry is skipped. Passing `row` again in the next call keeps it in the document, and
  // it is not deleted even after deferred deletes are flushed.
  scroll.setRows({row, nullptr, row});
  scroll.setRows({row});
  deliverDeletes();
  EXPECT_EQ(scroll.rows(), std::vector<QWidget*>{row});
  EXPECT_EQ(row->parentWidget(), scroll.doc());
}

TEST(TamselScrollOwnershipTest, BorrowedRowOutlivesTheColumnAndDiesWithItsOwner) {
  auto owner = std::make_unique<QWidget>();
  QPointer<QWidget> row = rowOf(10, 20);
  row->setParent(owner.get());
  {
    // Destroying the column returns a borrowed row to its owner instead of deleting it.
    TamselScroll scroll(24, 16);
    scroll.setRows({row.data()});
  }
  ASSERT_FALSE(row.isNull());
  EXPECT_EQ(row->parentWidget(), owner.get());

  // The owner goes first while the column shows the row: the column then owns what is left.
  auto scroll = std::make_unique<TamselScroll>(24, 16);
  scroll->setRows({row.data()});
  // The owner is deleted while the column shows the row, so the row is not deleted with it. Once
  // the row is removed from the column, it is deleted.
  owner.reset();
  ASSERT_FALSE(row.isNull());
  scroll->setRows({});
  deliverDeletes();
  EXPECT_TRUE(row.isNull());
}

TEST(TamselScrollOwnershipTest, ScreenOwningBothTheColumnAndAShownRowGoesCleanly) {
  auto* screen = new QWidget;
  auto* scroll = new TamselScroll(24, 16, screen);
  QPointer<QWidget> row = rowOf(10, 20);
  row->setParent(screen);
  scroll->setRows({row.data()});
  testing::settle(*screen, QSize(300, 200));
  // The screen owns both the column and the row, and the row is shown inside the column; deleting
  // the screen must also delete the row.
  delete screen;
  EXPECT_TRUE(row.isNull());
}

TEST(TamselScrollOwnershipTest, OwnerDeletingAShownRowLeavesTheColumnSound) {
  QWidget owner;
  auto* row = rowOf(10, 20);
  row->setParent(&owner);
  TamselScroll scroll(24, 16);
  scroll.setRows({row, rowOf(10, 20)});
  // Deleting a shown row from outside drops it from rows(), and a later setRows({}) must still
  // work and empty the column.
  delete row;
  EXPECT_EQ(scroll.rows().size(), 1u);
  scroll.setRows({});
  deliverDeletes();
  EXPECT_TRUE(scroll.rows().empty());
}

TEST(TamselScrollFocusTest, TabFollowsTheRowsAfterAKeptRowMoves) {
  QWidget owner;
  auto* kept = new TamselToggle(false, {}, QStringLiteral("All day"), &owner);
  TamselScroll scroll(24, 16);
  auto button = [](const char* title) {
    return new TamselButton(QString::fromLatin1(title), TamselButtonVariant::secondary, TamselSize::regular, false);
  };
  scroll.setRows({kept, button("Later")});
  auto* first = button("First");
  auto* last = button("Last");
  // The toggle moves from first place to the middle. Tab from First must reach it and then Last,
  // matching the new list rather than the order in which the rows first arrived.
  scroll.setRows({first, kept, last});
  testing::settle(scroll, QSize(300, 400));
  // The column must be the active window for key clicks to move keyboard focus.
  QApplication::setActiveWindow(&scroll);
  first->setFocus(Qt::TabFocusReason);
  QTest::keyClick(first, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), kept);
  QTest::keyClick(kept, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), last);
}

// Twelve buttons do not fit in 200 px. Eight Tabs from row 2 land on row 10, whose rectangle,
// mapped into the viewport, must lie wholly inside it.
TEST(TamselScrollFocusTest, TabIntoARowBelowTheFoldScrollsItIntoView) {
  TamselScroll scroll(24, 16);
  std::vector<QWidget*> rows;
  for (int i = 0; i < 12; ++i) {
    rows.push_back(
        new TamselButton(QStringLiteral("Row %1").arg(i), TamselButtonVariant::secondary, TamselSize::regular, true));
  }
  scroll.setRows(rows);
  testing::settle(scroll, QSize(300, 200));
  QApplication::setActiveWindow(&scroll);
  rows[2]->setFocus(Qt::TabFocusReason);
  for (int i = 2; i < 10; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  ASSERT_EQ(QApplication::focusWidget(), rows[10]);
  const QRect inViewport(rows[10]->mapTo(scroll.scroll()->viewport(), QPoint(0, 0)), rows[10]->size());
  EXPECT_TRUE(scroll.scroll()->viewport()->rect().contains(inViewport));
}

TEST_F(TamselScrollTest, ScrollBarIsTheKitsThinBarAndWidensUnderThePointer) {
  std::vector<QWidget*> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(rowOf(10, 40));
  }
  scroll.setRows(rows);
  show();
  // The vertical bar must be the kit's TamselScrollBar: gutter-wide, with a thin thumb shorter
  // than the bar.
  auto* bar = qobject_cast<TamselScrollBar*>(scroll.scroll()->verticalScrollBar());
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->width(), TamselScrollBar::kGutter);
  EXPECT_EQ(bar->thumbRect().width(), TamselScrollBar::kThinThumb);
  EXPECT_LT(bar->thumbRect().height(), bar->height());

  // The enter event is sent straight to the bar, so the thumb widens without moving the real
  // cursor. The leave event below makes it thin again.
  QEnterEvent enter(QPointF(6, 6), QPointF(6, 6), bar->mapToGlobal(QPointF(6, 6)));
  QApplication::sendEvent(bar, &enter);
  EXPECT_EQ(bar->thumbRect().width(), TamselScrollBar::kWideThumb);

  // Dragging the thumb to the bottom scrolls to the end; a click above it pages back up.
  const QPointF grab = bar->thumbRect().center();
  testing::press(bar, grab);
  // Dragging 50 px past the bar's end clamps the value at the maximum. The click at y 4 lands
  // above the thumb and pages up by exactly one pageStep.
  testing::drag(bar, QPointF(grab.x(), bar->height() + 50));
  testing::release(bar, QPointF(grab.x(), bar->height() + 50));
  EXPECT_EQ(bar->value(), bar->maximum());
  testing::click(bar, QPointF(grab.x(), 4));
  EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(bar, &leave);
  EXPECT_EQ(bar->thumbRect().width(), TamselScrollBar::kThinThumb);
}

TEST_F(TamselScrollTest, TallContentScrollsAndFollowsResizes) {
  std::vector<QWidget*> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(rowOf(10, 40));
  }
  scroll.setRows(rows);
  show();
  // 48 of padding + 20 × 40 of rows + 19 × 16 of gaps = 1152 px, taller than the 300 px view, so
  // the scroll range is positive.
  EXPECT_EQ(scroll.doc()->height(), 48 + 20 * 40 + 19 * 16);
  EXPECT_GT(scroll.scroll()->verticalScrollBar()->maximum(), 0);
  const int before = rows.front()->width();
  scroll.resize(600, 300);
  QApplication::processEvents();
  // Widening the column from 400 to 600 widens every row by the same 200 px.
  EXPECT_EQ(rows.front()->width(), before + 200);
}

TEST(PinEdgesTest, FillsTheParentInsideTheInset) {
  for (int inset : {0, 12}) {
    QWidget host;
    auto* child = new QWidget(&host);
    pinEdges(child, &host, inset);
    testing::settle(host, QSize(200, 100));
    // With inset 12 in a 200×100 parent, the child is at (12, 12) and measures 176×76.
    EXPECT_EQ(child->geometry(), QRect(inset, inset, 200 - 2 * inset, 100 - 2 * inset)) << inset;
  }
}

TEST(PinEdgesTest, ParentSizeFollowsThePinnedChild) {
  QWidget host;
  auto* child = new QWidget(&host);
  child->setMinimumSize(80, 30);
  pinEdges(child, &host, 5);
  // The pinned child's 80×30 minimum plus 5 px on each side gives the parent a minimum of 90×40.
  EXPECT_EQ(host.minimumSizeHint(), QSize(90, 40));
}

TEST(PinEdgesTest, ChildOfALaidOutParentFloatsOverItsSiblings) {
  QWidget host;
  auto* column = new QVBoxLayout(&host);
  auto* content = new QWidget;
  column->addWidget(content);
  auto* overlay = new QWidget(&host);
  pinEdges(overlay, &host, 0);
  testing::settle(host, QSize(300, 200));
  // The overlay is outside the layout: it covers the whole host, is the last child so it paints on
  // top, and follows the resize to 320×240.
  EXPECT_EQ(overlay->geometry(), host.rect());
  EXPECT_EQ(host.children().last(), overlay);
  host.resize(320, 240);
  QApplication::processEvents();
  EXPECT_EQ(overlay->geometry(), QRect(0, 0, 320, 240));
  // A widget created with the host as parent is appended to its children, yet the overlay is still
  // expected to be last afterwards.
  column->addWidget(new QWidget(&host));
  EXPECT_EQ(host.children().last(), overlay);
}

TEST(OverlapRowLayoutTest, NegativeSpacingOverlapsNeighbours) {
  QWidget row;
  auto* layout = new OverlapRowLayout(&row, -10);
  std::vector<QWidget*> items;
  for (int i = 0; i < 3; ++i) {
    auto* item = new QWidget;
    item->setFixedSize(34, 34);
    layout->addWidget(item);
    items.push_back(item);
  }
  // With spacing -10, three 34 px items take 3 × 34 - 2 × 10 = 82 px, and each starts 24 px after
  // the previous one: 0, 24, 48.
  EXPECT_EQ(layout->sizeHint(), QSize(3 * 34 - 2 * 10, 34));
  testing::settle(row, layout->sizeHint());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(items[static_cast<size_t>(i)]->x(), i * 24);
  }
}

}  // namespace
}  // namespace pelmora
