/*
 * Renders every symbol the screens use through SymbolImages and measures the result: the image
 * size, how much alpha ink is drawn, and whether the most opaque pixel carries the requested tint.
 * The helpers scan whole images pixel by pixel. Separate tests cover null results, device pixel
 * ratio, weight, cut-out holes, and SymbolView's size hint and accessibility role.
 */
#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/SymbolView.h"

#include <QAccessible>

#include <gtest/gtest.h>

#include <cstdlib>

namespace pelmora::testing {
namespace {

// Every symbol name the screens ask for.
const char* const kScreenSymbols[] = {
    "chevron.backward",
    "plus",
    "house.fill",
    "calendar",
    "cart.fill",
    "cart",
    "dollarsign.circle.fill",
    "location.fill",
    "location.slash.fill",
    "person.2.fill",
    "mappin",
    "mappin.slash",
    "arrow.down.circle.fill",
    "creditcard.fill",
    "checkmark.circle.fill",
    "exclamationmark.triangle.fill",
    "xmark.octagon.fill",
    "info.circle.fill",
};

// Sums the alpha of every pixel; dividing the sum by 255 turns it into a count of fully opaque
// pixel equivalents.
long inkAmount(const QImage& image) {
  long sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      sum += qAlpha(image.pixel(x, y));
    }
  }
  return sum;
}

// Returns the first pixel with the highest alpha. Starting from transparent means an empty image
// yields alpha 0, and the strict > keeps the earliest pixel among ties.
QColor mostOpaqueColour(const QImage& image) {
  QColor best(Qt::transparent);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      if (colour.alpha() > best.alpha()) {
        best = colour;
      }
    }
  }
  return best;
}

// Compares only red, green and blue, each within 3 levels; alpha is checked separately by the
// caller.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

class EverySymbol : public ::testing::TestWithParam<const char*> {};

TEST_P(EverySymbol, DrawsInkOfTheAskedSizeAndTint) {
  const QString name = QString::fromLatin1(GetParam());
  ASSERT_TRUE(SymbolImages::contains(name));
  const QColor tint(0x2f, 0x6f, 0xb0);

  const QImage image = SymbolImages::image(name, {18, QFont::DemiBold, tint});

  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(18, 18));
  // Enough ink to be seen, not so much that the drawing is a blob.
  const long amount = inkAmount(image) / 255;
  EXPECT_GT(amount, 18);
  EXPECT_LT(amount, 18 * 18 * 3 / 4);
  const QColor ink = mostOpaqueColour(image);
  EXPECT_GT(ink.alpha(), 200);
  EXPECT_TRUE(near(ink, tint)) << ink.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Symbols, EverySymbol, ::testing::ValuesIn(kScreenSymbols),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // gtest parameter names allow only letters, digits and underscores, so
                           // 'cart.fill' becomes cart_fill.
                           return QString::fromLatin1(info.param).replace('.', '_').toStdString();
                         });

TEST(SymbolImages, UnknownNamesAndEmptySizesGiveNullImages) {
  EXPECT_TRUE(SymbolImages::image("no.such.symbol", {15, QFont::Normal, Qt::black}).isNull());
  EXPECT_TRUE(SymbolImages::pixmap("", {15, QFont::Normal, Qt::black}).isNull());
  // A zero size yields a null image even for a known name, just as unknown and empty names do.
  EXPECT_TRUE(SymbolImages::image("plus", {0, QFont::Normal, Qt::black}).isNull());
}

TEST(SymbolImages, RendersAtTheDevicePixelRatio) {
  const QImage image = SymbolImages::image("house.fill", {15, QFont::Normal, Qt::black}, 2.0);

  // A 15-pixel symbol at ratio 2.0 has 30 x 30 physical pixels but still reports a 15 x 15 logical
  // size.
  EXPECT_EQ(image.size(), QSize(30, 30));
  EXPECT_DOUBLE_EQ(image.devicePixelRatio(), 2.0);
  EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(15, 15));
}

TEST(SymbolImages, HeavierWeightsDrawThickerLines) {
  const QImage regular = SymbolImages::image("plus", {24, QFont::Normal, Qt::black});
  const QImage bold = SymbolImages::image("plus", {24, QFont::Bold, Qt::black});

  // Bold ink must exceed regular ink by more than 10%, computed in integer arithmetic on the
  // summed alpha.
  EXPECT_GT(inkAmount(bold), inkAmount(regular) * 11 / 10);
}

TEST(SymbolImages, CutOutMarksShowTheBackground) {
  // The middle of a filled check-mark disc is the mark itself, drawn as a hole.
  const QImage image = SymbolImages::image("checkmark.circle.fill", {48, QFont::Normal, Qt::black});

  EXPECT_EQ(qAlpha(image.pixel(4, 4)), 0);      // outside the disc
  EXPECT_EQ(qAlpha(image.pixel(12, 24)), 255);  // disc, left of the mark
  EXPECT_EQ(qAlpha(image.pixel(21, 31)), 0);    // the check mark's corner
}

TEST(SymbolView, TakesTheSymbolSquareOrNothingForAnUnknownName) {
  const SymbolView known("mappin", {30, QFont::DemiBold, Qt::blue});
  const SymbolView unknown("no.such.symbol", {30, QFont::DemiBold, Qt::blue});

  EXPECT_EQ(known.sizeHint(), QSize(30, 30));
  // An unknown name gives an empty view with a zero size hint, so layouts give it no room.
  EXPECT_TRUE(unknown.isEmpty());
  EXPECT_EQ(unknown.sizeHint(), QSize(0, 0));
}

TEST(SymbolView, IsAGraphicDescribedByItsOwner) {
  SymbolView pin("mappin", {30, QFont::DemiBold, Qt::blue});
  pin.setAccessibleName("Place location");
  QAccessibleInterface* element = QAccessible::queryAccessibleInterface(&pin);

  ASSERT_NE(element, nullptr);
  // The view reports the Graphic role and takes its name from whatever its owner sets with
  // setAccessibleName.
  EXPECT_EQ(element->role(), QAccessible::Graphic);
  EXPECT_EQ(element->text(QAccessible::Name), "Place location");
}

}  // namespace
}  // namespace pelmora::testing
