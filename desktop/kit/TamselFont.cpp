/*
 * Picks the kit's font family once and builds every kit text font from it. `system` sets the pixel
 * size, weight and kerning, and the digit and caption variants start from that font and change one
 * property each.
 */
#include "desktop/kit/TamselFont.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace pelmora::TamselFont {

QString family() {
  // Looked up once per process on first use, so a font installed while the program runs is not
  // picked up until it restarts.
  static const QString name = [] {
    const QString inter = QStringLiteral("Inter");
    if (QFontDatabase::families().contains(inter)) {
      return inter;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  }();
  return name;
}

TamselTextFont system(qreal pixelSize, QFont::Weight weight) {
  QFont font(family());
  // Qt takes whole pixels; the fractional sizes the kit derives (avatar initials) round invisibly.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setWeight(weight);
  font.setKerning(true);
  return TamselTextFont(font, false);
}

TamselTextFont monospacedDigits(qreal pixelSize, QFont::Weight weight) {
  TamselTextFont result = system(pixelSize, weight);
  result.tabularDigits = true;
  return result;
}

TamselTextFont captionFont() {
  TamselTextFont result = system(11, QFont::DemiBold);
  result.font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  return result;
}

}  // namespace pelmora::TamselFont
