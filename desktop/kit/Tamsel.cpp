/*
 * Holds the kit's colour tokens and gradient lists, each read from a hex text once, then kept in a
 * function-local static. colorFromHex reads the digits, and the Tamsel and TamselShade accessors
 * call it on their first use.
 */
#include "desktop/kit/Tamsel.h"

#include <cstdint>
#include <limits>

namespace pelmora {

namespace {

// Any character outside the three digit ranges gives -1, which ends reading.
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') {
    return u - u'0';
  }
  if (u >= u'a' && u <= u'f') {
    return u - u'a' + 10;
  }
  if (u >= u'A' && u <= u'F') {
    return u - u'A' + 10;
  }
  return -1;
}

}  // namespace

QColor colorFromHex(const QString& text) {
  // Only one leading '#' is skipped; a second one stops reading at once with black.
  const qsizetype start = text.startsWith(u'#') ? 1 : 0;
  // A number too large for 64 bits reads as the largest one (white), not as its wrapped tail.
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t value = 0;
  for (qsizetype i = start; i < text.size(); ++i) {
    const int digit = hexDigit(text.at(i));
    if (digit < 0) {
      break;
    }
    // Above kLargest >> 4 another shift would push digits off the top, so the value saturates
    // instead. For example, "#12ab34" ends as 0x12ab34.
    value = value > (kLargest >> 4) ? kLargest : (value << 4) | static_cast<std::uint64_t>(digit);
  }
  // Of the low 32 bits only the low 24 become colour, so for "11223344" the leading 0x11 is
  // dropped, giving red 0x22, green 0x33 and blue 0x44.
  const auto low = static_cast<std::uint32_t>(value);
  const int red = static_cast<int>((low >> 16) & 0xff);
  const int green = static_cast<int>((low >> 8) & 0xff);
  const int blue = static_cast<int>(low & 0xff);
  return QColor(red, green, blue);
}

namespace Tamsel {

// Each use defines one accessor whose colour is parsed on its first call. C++ initialises such
// statics once, even when called from several threads.
#define PELMORA_TAMSEL_COLOR(name, hex)                            \
  const QColor& name() {                                           \
    static const QColor color = colorFromHex(QStringLiteral(hex)); \
    return color;                                                  \
  }

PELMORA_TAMSEL_COLOR(ink, "2b2b2b")
PELMORA_TAMSEL_COLOR(inkSoft, "6c727b")
PELMORA_TAMSEL_COLOR(muted, "8891a0")
PELMORA_TAMSEL_COLOR(link, "2f6fb0")
PELMORA_TAMSEL_COLOR(badge, "e5483d")
PELMORA_TAMSEL_COLOR(danger, "d64a3f")
PELMORA_TAMSEL_COLOR(good, "2e9e4f")
PELMORA_TAMSEL_COLOR(warning, "d98324")
PELMORA_TAMSEL_COLOR(info, "2f6fb0")
PELMORA_TAMSEL_COLOR(panel, "ffffff")
PELMORA_TAMSEL_COLOR(line, "f1f1f1")
PELMORA_TAMSEL_COLOR(alt, "f7f9fb")
PELMORA_TAMSEL_COLOR(inputLine, "c9ced6")
PELMORA_TAMSEL_COLOR(desktopTop, "d9edfb")
PELMORA_TAMSEL_COLOR(desktopBot, "a6cff0")
PELMORA_TAMSEL_COLOR(blueTop, "7fbaf0")
PELMORA_TAMSEL_COLOR(blueMid, "4a90d9")
PELMORA_TAMSEL_COLOR(blueBot, "3576bf")
PELMORA_TAMSEL_COLOR(blueLine, "295f9e")
PELMORA_TAMSEL_COLOR(faceTop, "fcfcfc")
PELMORA_TAMSEL_COLOR(faceBot, "e4e4e4")
PELMORA_TAMSEL_COLOR(faceLine, "b0b0b0")
PELMORA_TAMSEL_COLOR(avatarTop, "8a6fd4")
PELMORA_TAMSEL_COLOR(avatarBot, "6a4fbf")
PELMORA_TAMSEL_COLOR(avatarLine, "4f38a0")
PELMORA_TAMSEL_COLOR(railTop, "3b3b3d")
PELMORA_TAMSEL_COLOR(railBot, "292a2c")
PELMORA_TAMSEL_COLOR(railLine, "141416")
PELMORA_TAMSEL_COLOR(railGlyph, "adadb2")
PELMORA_TAMSEL_COLOR(navBlueMid, "3f86d0")
PELMORA_TAMSEL_COLOR(navBlueBot, "2c69ab")
PELMORA_TAMSEL_COLOR(navBlueBevel, "1f5390")
PELMORA_TAMSEL_COLOR(redTop, "e8756a")
PELMORA_TAMSEL_COLOR(redMid, "d64a3f")
PELMORA_TAMSEL_COLOR(redBot, "c23b31")
PELMORA_TAMSEL_COLOR(redLine, "a02e26")
PELMORA_TAMSEL_COLOR(selectTop, "5ba0e2")
PELMORA_TAMSEL_COLOR(selectBot, "3d80c9")
PELMORA_TAMSEL_COLOR(selectLine, "2f6cae")

PELMORA_TAMSEL_COLOR(accent, "0f2f57")

#undef PELMORA_TAMSEL_COLOR

const ColorList& desktop() {
  // The list copies the colours from their accessors on its first call; order is top to bottom as
  // the names give it.
  static const ColorList list{desktopTop(), desktopBot()};
  return list;
}

const ColorList& blueFace() {
  static const ColorList list{blueTop(), blueMid(), blueBot()};
  return list;
}

const ColorList& creamFace() {
  static const ColorList list{faceTop(), faceBot()};
  return list;
}

const ColorList& avatarFace() {
  static const ColorList list{avatarTop(), avatarBot()};
  return list;
}

const ColorList& redFace() {
  static const ColorList list{redTop(), redMid(), redBot()};
  return list;
}

const ColorList& selectFace() {
  static const ColorList list{selectTop(), selectBot()};
  return list;
}

const ColorList& rail() {
  static const ColorList list{railTop(), railBot()};
  return list;
}

}  // namespace Tamsel

namespace TamselShade {

const QColor& white() {
  static const QColor color = colorFromHex(QStringLiteral("ffffff"));
  return color;
}

const QColor& black() {
  static const QColor color = colorFromHex(QStringLiteral("000000"));
  return color;
}

// Black with alpha 0, so it is fully transparent.
const QColor& clear() {
  static const QColor color = withAlpha(black(), 0.0);
  return color;
}

const QColor& primaryShadow() {
  static const QColor color = colorFromHex(QStringLiteral("1e5096"));
  return color;
}

const QColor& destructiveShadow() {
  static const QColor color = colorFromHex(QStringLiteral("7a221b"));
  return color;
}

// Works on a copy, so the shared token colours are never changed; red, green and blue stay as they
// are.
QColor withAlpha(const QColor& color, qreal alpha) {
  QColor result = color;
  result.setAlphaF(static_cast<float>(alpha));
  return result;
}

}  // namespace TamselShade

}  // namespace pelmora
