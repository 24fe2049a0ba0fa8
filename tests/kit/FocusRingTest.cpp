/*
 * Checks that the two-tone focus ring stays visible beside every colour it can sit next to. A
 * luminance helper and a contrast helper give the ratio between two colours. Each Surround names
 * one place the ring is drawn and lists its neighbouring palette colours. The test requires the
 * two tones to differ by at least 3:1, and at least one tone to reach 3:1 against each neighbour.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(const QColor& color) {
  // Each sRGB channel is linearized: small values are divided by 12.92, the rest raised to the
  // power 2.4, so 0.5 becomes about 0.214.
  auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The brighter luminance goes on top, so argument order is irrelevant; white against black gives
  // (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A control the ring is drawn on, and every colour that lies beside its ring: the surface around
// the control and the colours of the face or border under the ring's inside.
struct Surround {
  const char* name;
  std::vector<QColor> beside;
};

void PrintTo(const Surround& s, std::ostream* out) { *out << s.name; }

class FocusRingContrastTest : public ::testing::TestWithParam<Surround> {};

TEST_P(FocusRingContrastTest, OneToneOfTheRingStandsOutThreeToOneFromEachColourBesideIt) {
  const std::vector<QColor> ring = TamselFocus::ringColors();
  // The pairwise check below reads ring[0] and ring[1], so exactly two tones are required.
  ASSERT_EQ(ring.size(), 2U);
  EXPECT_GE(contrast(ring[0], ring[1]), 3.0) << "the two tones tell apart from each other";
  for (const QColor& beside : GetParam().beside) {
    double best = 0;
    // A neighbour passes when either tone reaches 3:1, because only the better of the two is kept.
    for (const QColor& tone : ring) best = std::max(best, contrast(tone, beside));
    EXPECT_GE(best, 3.0) << beside.name().toStdString();
  }
}

using namespace Tamsel;

// Each case is named after its Surround, so a failure names the control whose colours fall short.
INSTANTIATE_TEST_SUITE_P(
    Kit, FocusRingContrastTest,
    ::testing::Values(Surround{"primaryButton", {panel(), alt(), blueTop(), blueMid(), blueBot(), blueLine()}},
                      Surround{"secondaryButton", {panel(), alt(), faceTop(), faceBot(), faceLine()}},
                      Surround{"destructiveButton", {panel(), alt(), redTop(), redMid(), redBot(), redLine()}},
                      Surround{"accountButtonOnTheBar",
                               {navBlueMid(), navBlueBot(), navBlueBevel(), avatarTop(), avatarBot()}},
                      Surround{"barButtons", {navBlueMid(), navBlueBot(), navBlueBevel()}},
                      Surround{"fieldsAndRows", {panel(), alt(), line(), inputLine(), badge()}},
                      Surround{"checkedMarks", {panel(), selectTop(), selectBot(), selectLine()}},
                      Surround{"sideMenu", {railTop(), railBot(), railLine()}},
                      Surround{"desktop", {desktopTop(), desktopBot()}}),
    [](const ::testing::TestParamInfo<Surround>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelmora
