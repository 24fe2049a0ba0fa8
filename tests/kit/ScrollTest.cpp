#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/OverlapRowLayout.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselScroll.h"
#include "tests/kit/KitTestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// A row of a fixed natural size that still lets its owner set its width.
QWidget* rowOf(int width, int height)
{
    auto* row = new QWidget;
    row->setMinimumHeight(height);
    row->setMaximumHeight(height);
    row->resize(width, height);
    row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return row;
}

class TamselScrollTest : public ::testing::Test {
protected:
    TamselScroll scroll{24, 16};
    void show(QSize size = QSize(400, 300)) { testing::settle(scroll, size); }
    int viewportWidth() const { return scroll.scroll()->viewport()->width(); }
};

TEST_F(TamselScrollTest, EmptyColumnKeepsOnlyItsPadding)
{
    scroll.setRows({});
    show();
    EXPECT_EQ(scroll.stack()->heightForWidth(viewportWidth()), 48);
    EXPECT_EQ(scroll.doc()->height(), scroll.scroll()->viewport()->height());
}

TEST_F(TamselScrollTest, RowsStartAtTheTopAndSpanTheColumn)
{
    QWidget* narrow = rowOf(40, 30);
    QWidget* wide = rowOf(2000, 50);
    scroll.setRows({narrow, wide});
    show();
    EXPECT_EQ(narrow->geometry(), QRect(24, 24, viewportWidth() - 48, 30));
    EXPECT_EQ(wide->geometry(), QRect(24, 24 + 30 + 16, viewportWidth() - 48, 50));
    EXPECT_EQ(scroll.doc()->width(), viewportWidth());
    EXPECT_FALSE(scroll.scroll()->horizontalScrollBar()->isVisible());
}

TEST_F(TamselScrollTest, SecondSetRowsLeavesOnlyTheSecondList)
{
    QPointer<QWidget> first = rowOf(10, 20);
    QWidget* kept = rowOf(10, 20);
    scroll.setRows({first.data(), kept});
    show();
    QWidget* second = rowOf(10, 20);
    scroll.setRows({second, kept});
    EXPECT_EQ(scroll.rows(), (std::vector<QWidget*>{second, kept}));
    EXPECT_FALSE(scroll.doc()->isAncestorOf(first));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(kept->parentWidget(), scroll.doc());
}

TEST_F(TamselScrollTest, TallContentScrollsAndFollowsResizes)
{
    std::vector<QWidget*> rows;
    for (int i = 0; i < 20; ++i) {
        rows.push_back(rowOf(10, 40));
    }
    scroll.setRows(rows);
    show();
    EXPECT_EQ(scroll.doc()->height(), 48 + 20 * 40 + 19 * 16);
    EXPECT_GT(scroll.scroll()->verticalScrollBar()->maximum(), 0);
    const int before = rows.front()->width();
    scroll.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(rows.front()->width(), before + 200);
}

TEST(PinEdgesTest, FillsTheParentInsideTheInset)
{
    for (int inset : {0, 12}) {
        QWidget host;
        auto* child = new QWidget(&host);
        pinEdges(child, &host, inset);
        testing::settle(host, QSize(200, 100));
        EXPECT_EQ(child->geometry(), QRect(inset, inset, 200 - 2 * inset, 100 - 2 * inset)) << inset;
    }
}

TEST(PinEdgesTest, ParentSizeFollowsThePinnedChild)
{
    QWidget host;
    auto* child = new QWidget(&host);
    child->setMinimumSize(80, 30);
    pinEdges(child, &host, 5);
    EXPECT_EQ(host.minimumSizeHint(), QSize(90, 40));
}

TEST(PinEdgesTest, ChildOfALaidOutParentFloatsOverItsSiblings)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* content = new QWidget;
    column->addWidget(content);
    auto* overlay = new QWidget(&host);
    pinEdges(overlay, &host, 0);
    testing::settle(host, QSize(300, 200));
    EXPECT_EQ(overlay->geometry(), host.rect());
    EXPECT_EQ(host.children().last(), overlay);
    host.resize(320, 240);
    QApplication::processEvents();
    EXPECT_EQ(overlay->geometry(), QRect(0, 0, 320, 240));
    column->addWidget(new QWidget(&host));
    EXPECT_EQ(host.children().last(), overlay);
}

TEST(OverlapRowLayoutTest, NegativeSpacingOverlapsNeighbours)
{
    QWidget row;
    auto* layout = new OverlapRowLayout(&row, -10);
    std::vector<QWidget*> items;
    for (int i = 0; i < 3; ++i) {
        auto* item = new QWidget;
        item->setFixedSize(34, 34);
        layout->addWidget(item);
        items.push_back(item);
    }
    EXPECT_EQ(layout->sizeHint(), QSize(3 * 34 - 2 * 10, 34));
    testing::settle(row, layout->sizeHint());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)]->x(), i * 24);
    }
}

} // namespace
} // namespace pelmora
