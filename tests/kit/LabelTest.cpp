/*
 * Tests TamselLabel's one-line eliding, its size hints, wrapping with and without a preferred
 * width, tabular digit widths and the colour it paints. Each test builds a label, settles or
 * renders it through the kit test helpers, then checks measured text and pixels.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "tests/kit/KitTestSupport.h"

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// Long enough to overflow a 120-pixel label, and to need several lines when wrapped at 280 or
// less.
const QString kLong = QStringLiteral("Milk, eggs, flour, butter and everything else for the weekend bake");

TEST(TamselLabelTest, OneLineLabelCutsItsTailWithAnEllipsisOnlyWhenNarrow) {
  TamselLabel label(kLong, TamselFont::system(15), Tamsel::ink());
  // settle resizes, shows and processes events, so displayedText already reflects the 120-pixel
  // width.
  testing::settle(label, QSize(120, label.sizeHint().height()));
  const QString shown = label.displayedText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  // chopped(1) drops the ellipsis, so what remains must be a prefix of the full text.
  EXPECT_TRUE(kLong.startsWith(shown.chopped(1)));
  EXPECT_LE(TamselLabel::textWidth(shown, label.textFont()), 120);

  // At its own size hint's width the whole text fits, so nothing is cut.
  label.resize(label.sizeHint().width(), label.height());
  EXPECT_EQ(label.displayedText(), kLong);
}

TEST(TamselLabelTest, OneLineLabelIsOneLineHighAndWidensWithItsText) {
  TamselLabel label(QStringLiteral("Milk"), TamselFont::system(15), Tamsel::ink());
  const QSize before = label.sizeHint();
  label.setText(QStringLiteral("Milk and honey"));
  EXPECT_GT(label.sizeHint().width(), before.width());
  EXPECT_EQ(label.sizeHint().height(), before.height());
  EXPECT_FALSE(label.hasHeightForWidth());
}

TEST(TamselLabelTest, MultiLineLabelWrapsAtItsPreferredWidth) {
  TamselLabel label(kLong, TamselFont::system(14), Tamsel::inkSoft(), Qt::AlignLeft, true, 280);
  EXPECT_EQ(label.sizeHint().width(), 280);
  EXPECT_TRUE(label.hasHeightForWidth());
  // The height of one line in the same font, which a wrapped label must exceed.
  const int oneLine = TamselLabel(QStringLiteral("x"), TamselFont::system(14), Tamsel::ink()).sizeHint().height();
  EXPECT_GT(label.heightForWidth(280), oneLine);
  // Less room means more lines, so a greater height.
  EXPECT_GT(label.heightForWidth(120), label.heightForWidth(280));
  // Wider room than the preferred width still wraps there.
  EXPECT_EQ(label.heightForWidth(600), label.heightForWidth(280));

  testing::settle(label, QSize(600, label.heightForWidth(600)));
  EXPECT_GE(label.lineCount(), 2);
}

TEST(TamselLabelTest, MultiLineLabelWithoutPreferredWidthUsesTheWidthItIsGiven) {
  TamselLabel label(kLong, TamselFont::system(14), Tamsel::inkSoft(), Qt::AlignLeft, true);
  // With no preferred width the label wraps at the width it is given, so 2000 pixels takes fewer
  // lines than 150.
  EXPECT_LT(label.heightForWidth(2000), label.heightForWidth(150));
}

TEST(TamselLabelTest, MonospacedDigitsGiveEveryDigitTheSameAdvance) {
  const TamselTextFont tabular = TamselFont::monospacedDigits(15);
  const TamselTextFont proportional = TamselFont::system(15);
  // Both strings have the same digits in the same places, so equal widths mean every digit has one
  // advance; the proportional font is expected to tell 1 from 8.
  EXPECT_DOUBLE_EQ(TamselLabel::textWidth(QStringLiteral("$111.11"), tabular),
                   TamselLabel::textWidth(QStringLiteral("$888.88"), tabular));
  EXPECT_NE(TamselLabel::textWidth(QStringLiteral("111"), proportional),
            TamselLabel::textWidth(QStringLiteral("888"), proportional));
}

TEST(TamselLabelTest, DrawsItsTextInItsColour) {
  TamselLabel label(QStringLiteral("HHHH"), TamselFont::system(24, QFont::Bold), Tamsel::danger());
  const QImage image = testing::renderAt(label, label.sizeHint());
  int hits = 0;
  for (int x = 0; x < image.width(); ++x) {
    // Scans the middle row of pixels with a tolerance of 8; more than four matching pixels mean
    // the bold strokes were painted in the danger colour.
    hits += testing::sameColor(image.pixelColor(x, image.height() / 2), Tamsel::danger(), 8) ? 1 : 0;
  }
  EXPECT_GT(hits, 4);
}

}  // namespace
}  // namespace pelmora
