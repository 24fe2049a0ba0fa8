#include "desktop/kit/ColumnLayout.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "tests/kit/KitTestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora {
namespace {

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
    ASSERT_EQ(list.stack()->count(), n == 0 ? 0 : 2 * n - 1) << n;
    for (int i = 0; i < list.stack()->count(); ++i) {
      QLayoutItem* item = list.stack()->itemAt(i);
      const bool divider = item->spacerItem() != nullptr && item->sizeHint().height() == 1;
      EXPECT_EQ(divider, i % 2 == 1) << n << " " << i;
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
  EXPECT_TRUE(testing::sameColor(image.pixelColor(0, list.height() / 2), Tamsel::line(), 6));
  const int dividerY = items[0]->geometry().bottom() + 1;
  EXPECT_EQ(items[1]->y(), dividerY + 1);
  EXPECT_TRUE(testing::sameColor(image.pixelColor(160, dividerY), Tamsel::line()));
  EXPECT_TRUE(testing::sameColor(image.pixelColor(160, dividerY - 2), Tamsel::panel()));
}

// A row that paints its whole rectangle, as screen rows with a highlight do.
class FilledRow final : public QWidget {
 public:
  FilledRow() { setFixedHeight(40); }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override { QPainter(this).fillRect(rect(), Qt::red); }
};

TEST(TamselListTest, RowsAreClippedToTheRoundedCornersUnderTheBorder) {
  for (qreal dpr : {1.0, 2.0}) {
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette palette = host.palette();
    palette.setColor(QPalette::Window, Tamsel::alt());
    host.setPalette(palette);
    auto* list = new TamselList({new FilledRow, new FilledRow}, &host);
    list->setGeometry(10, 10, 200, 81);
    testing::settle(host, QSize(220, 101));
    QImage image(host.size() * dpr, QImage::Format_ARGB32);
    image.setDevicePixelRatio(dpr);
    host.render(&image);
    auto at = [&](int x, int y) { return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr)); };
    SCOPED_TRACE(dpr);
    EXPECT_TRUE(testing::sameColor(at(10, 10), Tamsel::alt(), 8)) << "the top-left corner is the background";
    EXPECT_TRUE(testing::sameColor(at(209, 90), Tamsel::alt(), 8)) << "so is the bottom-right one";
    EXPECT_TRUE(testing::sameColor(at(10, 30), Tamsel::line(), 8)) << "the border is drawn over the row";
    EXPECT_TRUE(testing::sameColor(at(110, 10), Tamsel::line(), 8));
    EXPECT_TRUE(testing::sameColor(at(110, 30), QColor(Qt::red)));
  }
}

TEST(TamselListRowTest, TitleOnlyRowIsPaddedElevenAboveAndBelow) {
  TamselListRow row(QStringLiteral("Milk"));
  const int titleHeight =
      TamselLabel(QStringLiteral("Milk"), TamselListRow::titleFont(), Tamsel::ink()).sizeHint().height();
  EXPECT_EQ(row.sizeHint().height(), 11 + titleHeight + 11);
  testing::settle(row, QSize(300, row.sizeHint().height()));
  EXPECT_EQ(row.titleRect().topLeft(), QPointF(14, 11));
}

TEST(TamselListRowTest, ValueReservesItsWidthAndCutsALongTitleBeforeIt) {
  const QString value = QStringLiteral("$1,234.50");
  TamselListRow row(QString(60, QChar(u'M')), QStringLiteral("Sub"), value);
  testing::settle(row, QSize(360, row.sizeHint().height()));
  const int expected = static_cast<int>(std::ceil(TamselLabel::textWidth(value, TamselFont::monospacedDigits(15)))) + 2;
  const QRectF valueRect = row.valueRect();
  EXPECT_EQ(valueRect.width(), expected);
  EXPECT_EQ(valueRect.right(), 360 - 14);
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
    testing::click(row, QPointF(290, 5));
  }
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(tappable.cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(plain.cursor().shape(), Qt::ArrowCursor);
}

TEST(TamselListRowTest, PressThatEndsOutsideIsNoTap) {
  int taps = 0;
  TamselListRow row(QStringLiteral("Milk"), std::nullopt, std::nullopt, [&taps] { ++taps; });
  testing::settle(row, QSize(300, row.sizeHint().height()));
  testing::press(&row, QPointF(10, 10));
  testing::release(&row, QPointF(10, 400));
  EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace pelmora
