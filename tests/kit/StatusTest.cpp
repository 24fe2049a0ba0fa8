/*
 * Checks the kit's status widgets by building them off-screen and reading back their sizes, layout
 * geometry and rendered pixels. The banner and progress-fill cases are parameterised tables: each
 * row reaches one shared test body through GetParam, and PrintTo plus the naming lambda label each
 * row. Pixel checks compare against colours blended with the testing helpers' over function.
 * Layout checks call settle or heightForWidth first, because geometry is only meaningful once the
 * widget has a size.
 */
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselProgressBar.h"
#include "desktop/kit/TamselSpinner.h"
#include "tests/kit/KitTestSupport.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace pelmora {
namespace {

using Status = TamselBanner::Status;

// One banner row: the status, a pointer to the token function that returns its expected colour,
// and the symbol name the banner must show.
struct BannerCase {
  const char* name;
  Status status;
  const QColor& (*color)();
  const char* symbol;
};

// Lets gtest print a row by its name in failure messages instead of dumping its raw bytes.
void PrintTo(const BannerCase& c, std::ostream* out) { *out << c.name; }

class BannerStatusTest : public ::testing::TestWithParam<BannerCase> {};

TEST_P(BannerStatusTest, TintsBackgroundBorderAndSymbolWithTheStatusColour) {
  const BannerCase& c = GetParam();
  QWidget host;
  // The host paints a white window behind the banner, so the banner's translucent fill can be
  // checked as a blend over white.
  host.setAutoFillBackground(true);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, TamselShade::white());
  host.setPalette(palette);
  auto* banner = new TamselBanner(c.status, QStringLiteral("Saved"), &host);
  // Pins the banner to all four host edges with no margin, so the banner's top row is row 0 of the
  // rendered image.
  pinEdges(banner, &host, 0);
  EXPECT_EQ(TamselBanner::statusColor(c.status), c.color());
  EXPECT_EQ(banner->symbolView()->symbol(), QString::fromLatin1(c.symbol));
  EXPECT_EQ(banner->symbolView()->style().tint, c.color());

  // Renders at the banner's own height for a 300 px width. Row 3 lies inside the fill and row 0 on
  // the border. The fill is the status colour at 10% alpha over white, and the border is the
  // status colour at 35% over that fill.
  const QImage image = testing::renderAt(host, QSize(300, banner->heightForWidth(300)));
  const QColor fill = testing::over(TamselShade::withAlpha(c.color(), 0.1), TamselShade::white());
  EXPECT_TRUE(testing::sameColor(image.pixelColor(150, 3), fill));
  EXPECT_TRUE(
      testing::sameColor(image.pixelColor(150, 0), testing::over(TamselShade::withAlpha(c.color(), 0.35), fill)));
}

// The lambda names each instance after its row, so a failure reads as
// Kit/BannerStatusTest.TintsBackgroundBorderAndSymbolWithTheStatusColour/warning.
INSTANTIATE_TEST_SUITE_P(Kit, BannerStatusTest,
                         ::testing::Values(BannerCase{"good", Status::good, &Tamsel::good, "checkmark.circle.fill"},
                                           BannerCase{"warning", Status::warning, &Tamsel::warning,
                                                      "exclamationmark.triangle.fill"},
                                           BannerCase{"danger", Status::danger, &Tamsel::danger, "xmark.octagon.fill"},
                                           BannerCase{"info", Status::info, &Tamsel::info, "info.circle.fill"}),
                         [](const ::testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST(TamselBannerTest, LongMessageWrapsAndGrowsTaller) {
  TamselBanner shortOne(Status::danger, QStringLiteral("Failed."));
  TamselBanner longOne(Status::danger, QStringLiteral("Couldn't load the list. ").repeated(12));
  const int oneLine = shortOne.heightForWidth(300);
  // One line takes the text's hint height plus 20 pixels. Twelve repetitions of the long text at
  // 300 px must wrap to more than twice that height.
  EXPECT_EQ(oneLine, shortOne.textView()->sizeHint().height() + 20);
  EXPECT_GT(longOne.heightForWidth(300), oneLine * 2);
}

TEST(TamselEmptyStateTest, StacksThreeViewsAndTheActionBelow) {
  TamselEmptyState plain(QStringLiteral("cart"), QStringLiteral("Nothing on the list"), QStringLiteral("Add items."));
  // Without an action the layout holds exactly the three views; passing an action adds a fourth
  // item.
  EXPECT_EQ(plain.layout()->count(), 3);
  auto* action = new TamselButton(QStringLiteral("Add"), TamselButtonVariant::primary, TamselSize::regular, false);
  TamselEmptyState withAction(QStringLiteral("cart"), QStringLiteral("Nothing"), QStringLiteral("Add items."), action);
  ASSERT_EQ(withAction.layout()->count(), 4);
  testing::settle(withAction, QSize(400, withAction.heightForWidth(400)));
  // QRect::bottom is top + height - 1, so the + 1 reaches the first row below the subtitle and the
  // 10 is the gap above the action. The action must also be centred under the subtitle, whose
  // width is capped at 280.
  EXPECT_EQ(action->y(), withAction.subtitleView()->geometry().bottom() + 1 + 10);
  EXPECT_EQ(action->geometry().center().x(), withAction.subtitleView()->geometry().center().x());
  EXPECT_EQ(withAction.subtitleView()->maxWidth(), 280);
}

TEST(TamselEmptyStateTest, TitleTooWideIsCutAtItsTail) {
  TamselEmptyState state(QStringLiteral("cart"), QString(80, QChar(u'W')), QStringLiteral("Sub"));
  testing::settle(state, QSize(300, 300));
  // Eighty W's cannot fit in 300 pixels, so the shown title must end in the ellipsis character
  // U+2026.
  EXPECT_TRUE(state.titleView()->displayedText().endsWith(QChar(0x2026)));
}

struct FillCase {
  const char* name;
  qreal value;
  qreal width;
  qreal fill;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class ProgressFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(ProgressFillTest, ClampsTheFraction) {
  const FillCase& c = GetParam();
  // fillWidth clamps the fraction to 0..1 before scaling by the width: 0.5 of 200 gives 100, 1.7
  // gives the full 200, and -0.2 or NaN give 0.
  EXPECT_DOUBLE_EQ(TamselProgressBar::fillWidth(c.value, c.width), c.fill);
}

INSTANTIATE_TEST_SUITE_P(Kit, ProgressFillTest,
                         ::testing::Values(FillCase{"negativeIsEmpty", -0.2, 200, 0}, FillCase{"half", 0.5, 200, 100},
                                           FillCase{"overOneIsFull", 1.7, 200, 200}, FillCase{"zero", 0, 200, 0},
                                           FillCase{"notANumberIsEmpty", std::nan(""), 200, 0}),
                         [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(TamselProgressBarTest, FillsFromTheLeftOverTheTrack) {
  TamselProgressBar bar(0.5);
  // At a value of 0.5 the left half is fill and the right half is track, so x = 50 must be clearly
  // blue and x = 150 must match the line token.
  EXPECT_EQ(bar.sizeHint().height(), 8);
  const QImage image = testing::renderAt(bar, QSize(200, 8));
  const QColor filled = image.pixelColor(50, 4);
  EXPECT_GT(filled.blue(), filled.red() + 60);
  EXPECT_TRUE(testing::sameColor(image.pixelColor(150, 4), Tamsel::line()));
  // A negative value draws no fill, so after the update x = 50 shows the track as well.
  bar.setValue(-0.2);
  bar.update();
  EXPECT_TRUE(testing::sameColor(bar.grab().toImage().pixelColor(50, 4), Tamsel::line()));
}

TEST(TamselSpinnerTest, SpinsWhileShown) {
  TamselSpinner spinner;
  testing::settle(spinner, spinner.sizeHint());
  const int before = spinner.phase();
  // The phase must change within 5 seconds once the spinner is shown; qWaitFor runs the event loop
  // so the spinner's timer can fire.
  EXPECT_TRUE(QTest::qWaitFor([&] { return spinner.phase() != before; }, 5000));
}

}  // namespace
}  // namespace pelmora
