/*
 * Checks TamselButton's metrics, press tracking and looks, plus TamselCard's layout. A table ties
 * each variant and size to a height, horizontal padding, font pixel size and weight. The press
 * tests drive a settled button with testing::press, drag and release and count calls to its
 * onClick. The remaining tests check the faded alpha of disabled and busy buttons, the darker
 * pressed face, title changes, and the card's padding, panel, border and shadow by sampling
 * rendered pixels.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselLabel.h"
#include "tests/kit/KitTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace pelmora {
namespace {

using V = TamselButtonVariant;

// height is the button height in pixels. padding is the total horizontal padding added to the
// rounded-up title width. pixels and weight describe the title font.
struct SizeCase {
  const char* name;
  V variant;
  TamselSize size;
  int height;
  int padding;
  int pixels;
  QFont::Weight weight;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

class ButtonMetricsTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ButtonMetricsTest, MeasuresTitleWithItsFontAndPadding) {
  const SizeCase& c = GetParam();
  const QString title = QStringLiteral("Save changes");
  TamselButton button(title, c.variant, c.size, false);
  const TamselTextFont font = button.titleFont();
  EXPECT_EQ(font.font.pixelSize(), c.pixels);
  EXPECT_EQ(font.font.weight(), c.weight);
  // For primaryRegular the expected size is ceil(title width) + 32 wide by 40 high.
  const qreal expected = std::ceil(TamselLabel::textWidth(title, font)) + c.padding;
  EXPECT_EQ(button.intrinsicSize(), QSizeF(expected, c.height));
  EXPECT_EQ(button.sizeHint().height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Kit, ButtonMetricsTest,
    ::testing::Values(SizeCase{"primarySmall", V::primary, TamselSize::small, 30, 24, 14, QFont::DemiBold},
                      SizeCase{"primaryRegular", V::primary, TamselSize::regular, 40, 32, 16, QFont::DemiBold},
                      SizeCase{"destructiveLarge", V::destructive, TamselSize::large, 48, 40, 18, QFont::DemiBold},
                      SizeCase{"secondarySmall", V::secondary, TamselSize::small, 30, 24, 13, QFont::Medium},
                      SizeCase{"secondaryRegular", V::secondary, TamselSize::regular, 40, 32, 15, QFont::Medium},
                      SizeCase{"secondaryLarge", V::secondary, TamselSize::large, 48, 40, 17, QFont::Medium}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A full-width button reports kNoIntrinsicMetric as its width and expands horizontally, taking
// whatever width its layout gives it.
TEST(TamselButtonTest, FullWidthHasNoIntrinsicWidth) {
  TamselButton button(QStringLiteral("Log in"), V::primary, TamselSize::large, true);
  EXPECT_EQ(button.intrinsicSize(), QSizeF(kNoIntrinsicMetric, 48));
  EXPECT_EQ(button.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

class ButtonPressTest : public ::testing::Test {
 protected:
  ButtonPressTest() {
    button.setOnClick([this] { ++clicks; });
    // At 120×40, inside is the button's centre and outside lies well past its right edge.
    testing::settle(button, QSize(120, 40));
  }
  TamselButton button{QStringLiteral("Add"), V::primary, TamselSize::regular, false};
  int clicks = 0;
  const QPointF inside{60, 20};
  const QPointF outside{300, 20};
};

// The press follows the pointer: dragging out lifts the face, dragging back presses it again, and
// releasing inside clicks once.
TEST_F(ButtonPressTest, DragOutLiftsTheFaceAndDragBackPressesItAgain) {
  testing::press(&button, inside);
  EXPECT_TRUE(button.isPressed());
  testing::drag(&button, outside);
  EXPECT_FALSE(button.isPressed());
  testing::drag(&button, inside);
  EXPECT_TRUE(button.isPressed());
  testing::release(&button, inside);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonPressTest, ReleaseOutsideDoesNotClick) {
  testing::press(&button, inside);
  testing::drag(&button, outside);
  testing::release(&button, outside);
  EXPECT_FALSE(button.isPressed());
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonPressTest, ReleaseWithoutAPressThatStartedHereDoesNothing) {
  testing::release(&button, inside);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.isPressed());
}

// Disabling during a press drops the press and fades the button to 0.55 alpha. Since the press is
// gone, a release after re-enabling does not click either; only a full new click does.
TEST_F(ButtonPressTest, DisablingMidPressDropsThePressAndTheClick) {
  testing::press(&button, inside);
  button.setEnabled(false);
  EXPECT_FALSE(button.isPressed());
  EXPECT_DOUBLE_EQ(button.alphaValue(), 0.55);
  testing::release(&button, inside);
  button.setEnabled(true);
  EXPECT_DOUBLE_EQ(button.alphaValue(), 1.0);
  testing::release(&button, inside);
  EXPECT_EQ(clicks, 0);
  testing::click(&button, inside);
  EXPECT_EQ(clicks, 1);
}

// A button with the keyboard whose work is under way: busy, it looks disabled and takes no press by
// mouse, key or reader, yet the keyboard stays on it (disabled, it would fall to the next control).
TEST(TamselButtonTest, ABusyButtonKeepsTheKeyboardAndTakesNoPress) {
  // Back sits below the main button so the two do not overlap. Busy keeps the button enabled, so
  // focus cannot move on to Back, yet mouse, Space, Return and a reader press all do nothing until
  // busy is cleared.
  QWidget page;
  int clicks = 0;
  auto* button = new TamselButton(
      QStringLiteral("Create account"), V::primary, TamselSize::regular, false, [&clicks] { ++clicks; }, &page);
  auto* back = new TamselButton(QStringLiteral("Back"), V::secondary, TamselSize::regular, false, {}, &page);
  back->move(0, 50);
  testing::settle(page, QSize(200, 100));
  page.activateWindow();
  button->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));

  button->setBusy(true);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_DOUBLE_EQ(button->alphaValue(), 0.55);
  testing::click(button, QPointF(20, 10));
  QTest::keyClick(button, Qt::Key_Space);
  QTest::keyClick(button, Qt::Key_Return);
  EXPECT_FALSE(button->accessiblePress());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(QApplication::focusWidget(), button) << "not on Back";

  button->setBusy(false);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonPressTest, PressedFaceIsDarker) {
  // A point inside the face near its lower edge, sampled before and during the press.
  const QPoint probe(10, 32);
  const QColor up = button.grab().toImage().pixelColor(probe);
  testing::press(&button, inside);
  const QColor down = button.grab().toImage().pixelColor(probe);
  EXPECT_LT(down.lightness(), up.lightness());
}

TEST(TamselButtonTest, ButtonWithoutCallbackTracksAndDoesNothing) {
  TamselButton button(QStringLiteral("Idle"), V::secondary, TamselSize::small, false);
  testing::settle(button, QSize(80, 30));
  testing::press(&button, QPointF(10, 10));
  EXPECT_TRUE(button.isPressed());
  testing::release(&button, QPointF(10, 10));
  EXPECT_FALSE(button.isPressed());
}

TEST(TamselButtonTest, NewTitleChangesSizeAndAccessibleName) {
  TamselButton button(QStringLiteral("Log in"), V::primary, TamselSize::regular, false);
  const qreal before = button.intrinsicSize().width();
  button.setTitle(QStringLiteral("Signing in\u2026"));
  EXPECT_GT(button.intrinsicSize().width(), before);
  EXPECT_EQ(button.accessibleLabel(), QStringLiteral("Signing in\u2026"));
}

// The card adds 18 pixels of padding around the 100×100 content, giving 136×136. The host's
// 176×196 minus margins of 20, 20, 20 and 40 leaves exactly that. A pixel 9 in lies in the panel's
// padding, x 0 is the border (within tolerance 6), and y 137 falls just below the 136-pixel card,
// where the shadow darkens the background.
TEST(TamselCardTest, HoldsContentInsideItsPaddingOnAWhitePanel) {
  QWidget host;
  host.setAutoFillBackground(true);
  QPalette palette = host.palette();
  palette.setColor(QPalette::Window, Tamsel::alt());
  host.setPalette(palette);
  auto* content = new QWidget;
  content->setFixedSize(100, 100);
  auto* card = new TamselCard(18, content);
  auto* column = new QVBoxLayout(&host);
  column->setContentsMargins(20, 20, 20, 40);
  column->addWidget(card);
  const QImage image = testing::renderAt(host, QSize(176, 196));
  EXPECT_EQ(card->size(), QSize(136, 136));
  EXPECT_EQ(content->geometry(), QRect(18, 18, 100, 100));

  const QPoint origin = card->pos();
  EXPECT_TRUE(testing::sameColor(image.pixelColor(origin + QPoint(9, 68)), Tamsel::panel()));
  EXPECT_TRUE(testing::sameColor(image.pixelColor(origin + QPoint(0, 68)), Tamsel::line(), 6));
  // The shadow falls below the card.
  const QColor below = image.pixelColor(origin + QPoint(68, 137));
  EXPECT_LT(below.lightness(), Tamsel::alt().lightness());
}

}  // namespace
}  // namespace pelmora
