/*
 * Checks the colour and font tokens. It runs the hex reader against a table of well-formed and
 * ill-formed inputs, and checks that tokens with equal values stay distinct objects. It also
 * checks that gradient lists hold their stops top first, and what the caption label and font
 * factories produce.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

// One hex row: the input text and the red, green and blue it must produce.
struct HexCase {
  const char* name;
  const char* text;
  int red;
  int green;
  int blue;
};

void PrintTo(const HexCase& c, std::ostream* out) { *out << c.name; }

class HexReaderTest : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexReaderTest, ReadsOpaqueSrgbComponents) {
  const HexCase& c = GetParam();
  // The table pins down the reader's rules. It accepts one optional leading '#', then reads hex
  // digits up to the first other character, and the low 24 bits give red, green and blue. For
  // example, '2b2bzz' stops after 2b2b, giving red 0, green 43 and blue 43. Text that does not
  // start with a hex digit after that '#' reads as black, and alpha is always 255.
  const QColor color = colorFromHex(QString::fromUtf8(c.text));
  EXPECT_EQ(color.spec(), QColor::Rgb);
  EXPECT_EQ(color.red(), c.red);
  EXPECT_EQ(color.green(), c.green);
  EXPECT_EQ(color.blue(), c.blue);
  EXPECT_EQ(color.alpha(), 255);
}

// More than 64 bits of digits saturates to white, while thirty digits that are mostly leading
// zeros still read as 2b2b2b.
INSTANTIATE_TEST_SUITE_P(
    Kit, HexReaderTest,
    ::testing::Values(HexCase{"sixDigits", "2b2b2b", 43, 43, 43}, HexCase{"leadingHash", "#2b2b2b", 43, 43, 43},
                      HexCase{"twoHashesReadNothing", "##ffffff", 0, 0, 0}, HexCase{"empty", "", 0, 0, 0},
                      HexCase{"hashOnly", "#", 0, 0, 0}, HexCase{"foreignFirst", "zz2b2b", 0, 0, 0},
                      HexCase{"leadingSpace", " 2b2b2b", 0, 0, 0},
                      HexCase{"eightDigitsKeepLowBits", "ff2b2b2b", 43, 43, 43},
                      HexCase{"stopsAtForeign", "2b2bzz", 0, 43, 43}, HexCase{"upperCase", "2F6FB0", 47, 111, 176},
                      HexCase{"beyondSixtyFourBitsIsWhite", "123456789abcdef012345678", 255, 255, 255},
                      HexCase{"leadingZerosDoNotOverflow", "0000000000000000000000002b2b2b", 43, 43, 43}),
    [](const ::testing::TestParamInfo<HexCase>& info) { return std::string(info.param.name); });

TEST(TamselTokensTest, SharedValuesStaySeparateTokens) {
  // info and link share a value but are separate objects, whereas ink returns the same object on
  // every call.
  EXPECT_EQ(Tamsel::info(), Tamsel::link());
  EXPECT_EQ(Tamsel::redMid(), Tamsel::danger());
  EXPECT_NE(&Tamsel::info(), &Tamsel::link());
  EXPECT_EQ(&Tamsel::ink(), &Tamsel::ink());
  EXPECT_EQ(Tamsel::ink(), colorFromHex(QStringLiteral("2b2b2b")));
  EXPECT_EQ(Tamsel::selectLine(), colorFromHex(QStringLiteral("2f6cae")));
}

TEST(TamselTokensTest, GradientListsHoldTheirTokensTopFirst) {
  const std::vector<std::pair<Tamsel::ColorList, Tamsel::ColorList>> cases{
      {Tamsel::desktop(), {Tamsel::desktopTop(), Tamsel::desktopBot()}},
      {Tamsel::blueFace(), {Tamsel::blueTop(), Tamsel::blueMid(), Tamsel::blueBot()}},
      {Tamsel::creamFace(), {Tamsel::faceTop(), Tamsel::faceBot()}},
      {Tamsel::avatarFace(), {Tamsel::avatarTop(), Tamsel::avatarBot()}},
      {Tamsel::redFace(), {Tamsel::redTop(), Tamsel::redMid(), Tamsel::redBot()}},
      {Tamsel::selectFace(), {Tamsel::selectTop(), Tamsel::selectBot()}},
      {Tamsel::rail(), {Tamsel::railTop(), Tamsel::railBot()}},
  };
  // Each composite list must equal its tokens in top-to-bottom order, so reordering the stops
  // fails here.
  for (const auto& [list, expected] : cases) {
    EXPECT_EQ(list, expected);
  }
}

TEST(TamselFontTest, CaptionIsUpperCaseMutedSemiboldAndTracked) {
  std::unique_ptr<TamselLabel> caption(TamselLabel::caption(QStringLiteral("This Month")));
  // caption upper-cases its text, keeps it to one line in the muted colour, and sets an 11 px
  // DemiBold font with 0.5 px absolute letter spacing.
  EXPECT_EQ(caption->text(), QStringLiteral("THIS MONTH"));
  EXPECT_EQ(caption->textColor(), Tamsel::muted());
  EXPECT_FALSE(caption->isMultiline());
  const QFont& font = caption->textFont().font;
  EXPECT_EQ(font.pixelSize(), 11);
  EXPECT_EQ(font.weight(), QFont::DemiBold);
  EXPECT_EQ(font.letterSpacingType(), QFont::AbsoluteSpacing);
  EXPECT_DOUBLE_EQ(font.letterSpacing(), 0.5);
}

TEST(TamselFontTest, PrefersInterAndTakesPixelSizes) {
  const TamselTextFont font = TamselFont::system(17, QFont::Medium);
  // system builds the kit family at a pixel size with tabular digits off; monospacedDigits turns
  // them on.
  EXPECT_EQ(font.font.family(), TamselFont::family());
  EXPECT_EQ(font.font.pixelSize(), 17);
  EXPECT_EQ(font.font.weight(), QFont::Medium);
  EXPECT_FALSE(font.tabularDigits);
  EXPECT_TRUE(TamselFont::monospacedDigits(15).tabularDigits);
}

}  // namespace
}  // namespace pelmora
