#pragma once

#include <QColor>
#include <QString>

#include <vector>

namespace pelmora {

// Reads six hexadecimal digits (red, green, blue), optionally after one leading "#". Reading stops at
// the first character that is not a hexadecimal digit; no digit at all gives black. Only the low
// 32 bits of the number count, so texts of up to sixteen digits keep their last eight; a number
// too large for 64 bits reads as the largest 64-bit value (white). Always opaque sRGB.
QColor colorFromHex(const QString& text);

// Marks a size component that a view leaves to its owner's layout.
inline constexpr int kNoIntrinsicMetric = -1;

// The kit's named colours and gradient lists. Each is made on first use and then kept for the run.
// A gradient list is not a gradient: the component that draws one decides its direction.
namespace Tamsel {

const QColor& ink();
const QColor& inkSoft();
const QColor& muted();
const QColor& link();
const QColor& badge();
const QColor& danger();
const QColor& good();
const QColor& warning();
const QColor& info();
const QColor& panel();
const QColor& line();
const QColor& alt();
const QColor& inputLine();
const QColor& desktopTop();
const QColor& desktopBot();
const QColor& blueTop();
const QColor& blueMid();
const QColor& blueBot();
const QColor& blueLine();
const QColor& faceTop();
const QColor& faceBot();
const QColor& faceLine();
const QColor& avatarTop();
const QColor& avatarBot();
const QColor& avatarLine();
const QColor& railTop();
const QColor& railBot();
const QColor& railLine();
const QColor& railGlyph();
const QColor& navBlueMid();
const QColor& navBlueBot();
const QColor& navBlueBevel();
const QColor& redTop();
const QColor& redMid();
const QColor& redBot();
const QColor& redLine();
const QColor& selectTop();
const QColor& selectBot();
const QColor& selectLine();

// The kit's accent, worn by keyboard focus and by the scroll bars while they are in use: a deep blue,
// dark enough that the focus ring (this band with a white line inside it) stands out by at least
// 3:1 against every surface the kit draws, the blue and red faces included.
const QColor& accent();

using ColorList = std::vector<QColor>;

const ColorList& desktop();
const ColorList& blueFace();
const ColorList& creamFace();
const ColorList& avatarFace();
const ColorList& redFace();
const ColorList& selectFace();
const ColorList& rail();

}  // namespace Tamsel

// The fixed, unnamed-in-the-palette colours the drawings need besides the tokens: plain white and
// black, clear, and the two tinted button shadows. Kept here so no component spells a colour itself.
namespace TamselShade {

const QColor& white();
const QColor& black();
const QColor& clear();
const QColor& primaryShadow();
const QColor& destructiveShadow();

// The colour with its alpha replaced.
QColor withAlpha(const QColor& color, qreal alpha);

}  // namespace TamselShade

}  // namespace pelmora
