/*
 * Tests the sizes, text and rendered look of the kit's small widgets: badge, tag, avatar, divider
 * and stat. Expected sizes come from TamselLabel::textWidth in each widget's font plus fixed
 * padding, so they hold for any system font. Rendering checks use testing::renderAt, reading
 * single pixels with a colour tolerance.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselBadge.h"
#include "desktop/kit/TamselDivider.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselStat.h"
#include "desktop/kit/TamselTag.h"
#include "tests/kit/KitTestSupport.h"

#include <QLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace pelmora {
namespace {

// Expected badge width: the digits' width in the count font, rounded up, plus 12, and at least 20.
// For example, digits measuring 8.3 px give 9 + 12 = 21.
int badgeWidthFor(const char* digits) {
  const qreal text = TamselLabel::textWidth(QString::fromLatin1(digits), TamselBadge::countFont());
  return std::max(20, static_cast<int>(std::ceil(text)) + 12);
}

TEST(TamselBadgeTest, IsAtLeastTwentyWideAndGrowsWithItsDigits) {
  EXPECT_EQ(TamselBadge(7).sizeHint(), QSize(badgeWidthFor("7"), 20));
  EXPECT_LE(TamselBadge(7).sizeHint().width(), 21);
  const int wide = TamselBadge(1234).sizeHint().width();
  EXPECT_EQ(wide, badgeWidthFor("1234"));
  EXPECT_GT(wide, 20);
  EXPECT_GT(TamselBadge(123456).sizeHint().width(), wide);
}

TEST(TamselBadgeTest, PillEndsAreRound) {
  TamselBadge badge(1234);
  // At mid-width, row 1 must be the badge colour within a tolerance of 40. The corner pixel must
  // be nearly transparent, as a rounded end leaves it empty.
  const QImage image = testing::renderAt(badge, badge.sizeHint());
  EXPECT_TRUE(testing::sameColor(image.pixelColor(image.width() / 2, 1), Tamsel::badge(), 40));
  EXPECT_LT(image.pixelColor(0, 0).alpha(), 40);
}

TEST(TamselTagTest, IsEighteenWiderThanItsTextAndTwentyTwoHigh) {
  TamselTag tag(QStringLiteral("Shared"), Tamsel::good());
  const int text = static_cast<int>(std::ceil(TamselLabel::textWidth(QStringLiteral("Shared"), TamselTag::tagFont())));
  // The tag is its text width, rounded up, plus 18, and 22 high.
  EXPECT_EQ(tag.sizeHint(), QSize(text + 18, 22));
}

TEST(TamselAvatarTest, ShowsTheFirstCharacterInUpperCase) {
  const std::vector<std::pair<QString, QString>> cases{{QStringLiteral("ada"), QStringLiteral("A")},
                                                       {QStringLiteral(""), QStringLiteral("")},
                                                       {QStringLiteral("\u00e9lise"), QStringLiteral("\u00c9")}};
  for (const auto& [text, initial] : cases) {
    TamselAvatar avatar(text, 34);
    // The first character is upper-cased, so "élise" gives "É", and empty text gives an empty
    // initial. The size is the requested 34 in both directions.
    EXPECT_EQ(avatar.initial(), initial);
    EXPECT_EQ(avatar.sizeHint(), QSize(34, 34));
  }
  // 14.96 is 0.44 × 34.
  EXPECT_DOUBLE_EQ(TamselAvatar::initialPixelSize(34), 14.96);
}

TEST(TamselAvatarTest, EmptyInitialDrawsTheDiscOnly) {
  TamselAvatar avatar(QString(), 34);
  const QImage image = testing::renderAt(avatar, QSize(34, 34));
  // With no letter drawn, the centre shows the disc's own fill: lightness below 200 and more blue
  // than green.
  const QColor centre = image.pixelColor(17, 17);
  EXPECT_LT(centre.lightness(), 200);
  EXPECT_GT(centre.blue(), centre.green());
}

TEST(TamselDividerTest, IsOnePixelOfLineColour) {
  TamselDivider divider;
  EXPECT_EQ(divider.sizeHint().height(), 1);
  const QImage image = testing::renderAt(divider, QSize(50, 1));
  EXPECT_TRUE(testing::sameColor(image.pixelColor(25, 0), Tamsel::line()));
}

TEST(TamselStatTest, ChangeRowIsOptionalAndColouredByItsSign) {
  TamselStat plain(QStringLiteral("Spent"), QStringLiteral("$1,240"), std::nullopt, true);
  EXPECT_EQ(plain.deltaView(), nullptr);
  // Without a change value there is no delta view. The caption is shown upper-cased and the value
  // uses tabular digits.
  EXPECT_EQ(plain.captionView()->text(), QStringLiteral("SPENT"));
  EXPECT_TRUE(plain.valueView()->textFont().tabularDigits);

  for (bool good : {true, false}) {
    TamselStat stat(QStringLiteral("Spent"), QStringLiteral("$1,240"), QStringLiteral("+12%"), good);
    ASSERT_NE(stat.deltaView(), nullptr);
    // The delta's colour comes from the `good` flag alone: good() when true and danger() when
    // false, with the same "+12%" text both times.
    EXPECT_EQ(stat.deltaView()->textColor(), good ? Tamsel::good() : Tamsel::danger());
  }
}

TEST(TamselStatTest, NarrowColumnDoesNotSqueezeTheValue) {
  TamselStat stat(QStringLiteral("Balance"), QStringLiteral("$1,234,567.89"), std::nullopt, true);
  const int valueWidth = stat.valueView()->sizeHint().width();
  // The stat's minimum width must leave the value's full width plus at least 28 px, so a narrow
  // column cannot shrink it.
  EXPECT_GE(stat.minimumSizeHint().width(), valueWidth + 28);
}

}  // namespace
}  // namespace pelmora
