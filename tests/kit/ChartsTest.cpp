#include "desktop/kit/TamselCharts.h"

#include "desktop/kit/Tamsel.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora::testing {
namespace {

QImage render(QWidget& widget, QSize size) {
  widget.resize(size);
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image);
  return image;
}

TEST(CompactCurrency, WritesAxisAmounts) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "$0"},    {-0.0, "$0"},  {950, "$950"},   {-950, "$-950"}, {999.5, "$1000"},  {0.5, "$1"},
      {-0.4, "$0"}, {1000, "$1k"}, {1500, "$1.5k"}, {12000, "$12k"}, {-2500, "$-2.5k"}, {2000000, "$2000k"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TamselBarChart::compactCurrency(c.value).toStdString(), c.text) << c.value;
  }
}

TEST(BarChartScale, RoundsTheLargestValueUpToAReadableMaximum) {
  const struct {
    std::vector<TamselBarPoint> points;
    double maximum;
  } cases[] = {
      {{{"Jan", 1234, 10}}, 2000},
      {{{"Jan", 2500, 0}}, 2500},
      {{{"Jan", 2501, 0}}, 5000},
      {{{"Jan", 10, 6000}}, 10000},  // the second series counts too
      {{{"Jan", 1000, 0}}, 1000},
      {{{"Jan", 0.3, 0}}, 0.5},
      {{{"Jan", 80, 20}, {"Feb", 90, 140}}, 200},
      {{}, 1},  // nothing to show
      {{{"Jan", 0, 0}}, 1},
      {{{"Jan", -300, -20}}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TamselBarChart::scaleMaximum(c.points), c.maximum);
  }
}

TEST(BarChartScale, GridLabelsClimbInQuarters) {
  QStringList labels;
  for (int i = 0; i < 5; ++i) {
    labels << TamselBarChart::compactCurrency(i * 0.25 * 2000);
  }
  EXPECT_EQ(labels, QStringList({"$0", "$500", "$1k", "$1.5k", "$2k"}));
}

// Every grid line reads its own amount exactly, whatever the range: an empty month (a scale of
// 1), cents, thousands with a fraction.
TEST(BarChartScale, AxisLabelsAreDistinctAndExactForEveryRange) {
  const std::vector<std::pair<double, QStringList>> cases = {
      {1, {"$0", "$0.25", "$0.50", "$0.75", "$1"}},         {0.5, {"$0", "$0.125", "$0.25", "$0.375", "$0.50"}},
      {10, {"$0", "$2.50", "$5", "$7.50", "$10"}},          {2000, {"$0", "$500", "$1k", "$1.5k", "$2k"}},
      {2500, {"$0", "$625", "$1.25k", "$1.875k", "$2.5k"}}, {1000000, {"$0", "$250k", "$500k", "$750k", "$1000k"}},
  };
  for (const auto& [maximum, labels] : cases) {
    EXPECT_EQ(TamselBarChart::axisLabels(maximum), labels) << maximum;
  }
  for (double value : {0.01, 0.3, 1.0, 7.0, 42.0, 250.0, 999.0, 1234.0, 2501.0, 123456.0}) {
    const double maximum = TamselBarChart::scaleMaximum({{"Jan", value, 0}});
    const QStringList labels = TamselBarChart::axisLabels(maximum);
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), 5) << labels.join(' ').toStdString();
  }
}

TEST(BarChart, DrawsEachSeriesInItsColourFromTheAxisUp) {
  const QColor income(0x2e, 0x9e, 0x4f);
  const QColor spent(0xd6, 0x4a, 0x3f);
  TamselBarChart chart({{"Jan", 100, 50}, {"Feb", 0, -5}}, "In", "Out", income, spent, true);
  const QSize size(450, 280);
  const QImage image = render(chart, size);

  const QRectF plot = TamselBarChart::plotRect(size);  // 42, 8, 400 x 234: groups of 200
  ASSERT_DOUBLE_EQ(plot.bottom(), 242);
  // January: the first bar fills the plot's height, the second half of it.
  EXPECT_EQ(image.pixelColor(137, 20).rgb(), income.rgb());
  EXPECT_EQ(image.pixelColor(137, 240).rgb(), income.rgb());
  EXPECT_EQ(image.pixelColor(147, 200).rgb(), spent.rgb());
  EXPECT_NE(image.pixelColor(147, 110).rgb(), spent.rgb());
  // February has nothing to show above the axis.
  EXPECT_EQ(qAlpha(image.pixel(337, 200)), 0);
  EXPECT_EQ(qAlpha(image.pixel(347, 200)), 0);
}

TEST(BarChart, BarsHaveRoundedTopsNoTallerThanTheBar) {
  const QRectF plot(42, 8, 400, 234);
  EXPECT_TRUE(TamselBarChart::barRect(plot, 100, 0, 10, true).isEmpty());
  EXPECT_EQ(TamselBarChart::barRect(plot, 100, 5, 10, true), QRectF(88, 125, 10, 117));
  EXPECT_EQ(TamselBarChart::barRect(plot, 100, 5, 10, false), QRectF(102, 125, 10, 117));

  // A 3-pixel bar is a dome: its top corners are mostly clear where a square bar would be inked.
  // 296 high gives a 250-pixel plot, so a value of 2.4 on a scale of 200 is 3 pixels (a scale
  // whose axis labels fit the usual 42 pixels, so the plot starts there).
  const QColor ink(0x3d, 0x80, 0xc9);
  TamselBarChart chart({{"Tiny", 2.4, 200}}, "A", "B", ink, ink, false);
  const QImage image = render(chart, {450, 296});
  EXPECT_LT(qAlpha(image.pixel(230, 255)), 128);
  EXPECT_EQ(image.pixelColor(235, 256).rgb(), ink.rgb());
  EXPECT_EQ(image.pixelColor(235, 255).rgb(), ink.rgb());
}

TEST(BarChart, HasNoWidthOfItsOwnAndAFixedHeight) {
  TamselBarChart chart({}, "In", "Out", Qt::green, Qt::red, true);
  EXPECT_EQ(chart.sizeHint(), QSize(0, 280));
  EXPECT_EQ(chart.seriesAName(), "In");
  EXPECT_EQ(chart.seriesBName(), "Out");
  EXPECT_EQ(chart.seriesAColor(), QColor(Qt::green));
  EXPECT_EQ(chart.seriesBColor(), QColor(Qt::red));
  EXPECT_TRUE(chart.abbreviateX());
  EXPECT_EQ(chart.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

TEST(DonutChart, GapSpansTwoPixelsOfTheOuterEdge) {
  EXPECT_NEAR(TamselDonutChart::gapAngle(80), 1.4324, 1e-4);
  EXPECT_NEAR(TamselDonutChart::gapAngle(40), 2 * 1.4324, 1e-3);
}

TEST(DonutChart, SlicesRunClockwiseFromTheTopWithGaps) {
  const double gap = TamselDonutChart::gapAngle(80);
  const auto arcs =
      TamselDonutChart::arcs({{"A", 1, Qt::red}, {"B", 0, Qt::green}, {"C", 1, Qt::blue}, {"D", 1, Qt::black}}, 80);

  ASSERT_EQ(arcs.size(), 4U);
  ASSERT_TRUE(arcs[0] && arcs[2] && arcs[3]);
  EXPECT_FALSE(arcs[1]);  // nothing drawn, nothing moved
  const double starts[] = {90, 0, -30, -150};
  for (int i : {0, 2, 3}) {
    EXPECT_NEAR(arcs[i]->startDegrees, starts[i] - gap, 1e-9);
    EXPECT_NEAR(arcs[i]->sweepDegrees, -120 + 2 * gap, 1e-9);
  }
}

TEST(DonutChart, DrawsNothingWithoutAPositiveTotal) {
  EXPECT_TRUE(TamselDonutChart::arcs({}, 80).empty());
  EXPECT_TRUE(TamselDonutChart::arcs({{"A", 0, Qt::red}, {"B", 0, Qt::blue}}, 80).empty());
}

TEST(DonutChart, FirstSliceStartsAtTheTopAndGoesRight) {
  const QColor first(0x2e, 0x9e, 0x4f);
  const QColor second(0xd9, 0x83, 0x24);
  const QColor third(0x2f, 0x6f, 0xb0);
  TamselDonutChart donut({{"A", 1, first}, {"B", 1, second}, {"C", 1, third}}, 160, 0.6);
  EXPECT_EQ(donut.sizeHint(), QSize(160, 160));
  const QImage image = render(donut, {160, 160});

  // Probes on the middle of the ring (radius 64): right, bottom, left; the top is a gap; the hole
  // is empty.
  EXPECT_EQ(image.pixelColor(144, 80).rgb(), first.rgb());
  EXPECT_EQ(image.pixelColor(80, 144).rgb(), second.rgb());
  EXPECT_EQ(image.pixelColor(16, 80).rgb(), third.rgb());
  EXPECT_EQ(qAlpha(image.pixel(80, 16)), 0);
  EXPECT_EQ(qAlpha(image.pixel(80, 80)), 0);
}

}  // namespace
}  // namespace pelmora::testing
