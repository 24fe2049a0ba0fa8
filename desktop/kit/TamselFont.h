#pragma once

#include <QFont>
#include <QString>

namespace pelmora {

// A font as the kit draws it: the Qt font plus whether digits take equal advances, so columns of
// figures line up. The font's own letter spacing is kept.
struct TamselTextFont final {
  QFont font;
  bool tabularDigits = false;

  TamselTextFont() = default;
  // Implicit on purpose: any plain QFont is a valid kit font with proportional digits.
  TamselTextFont(const QFont& qfont, bool tabular = false) : font(qfont), tabularDigits(tabular) {}
};

namespace TamselFont {

// "Inter" when it is installed, else the system's sans-serif family.
QString family();

// The kit's text font at a size in pixels (one point of the design is one pixel) and a weight.
TamselTextFont system(qreal pixelSize, QFont::Weight weight = QFont::Normal);

// The same font with digits of equal width.
TamselTextFont monospacedDigits(qreal pixelSize, QFont::Weight weight = QFont::Normal);

// The 11 px semibold caption in upper case, muted and lightly tracked, on one line.
TamselTextFont captionFont();

}  // namespace TamselFont

}  // namespace pelmora
