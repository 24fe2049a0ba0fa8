#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace pelmora {

// How a symbol is drawn: its point size (1 pt = 1 px at ratio 1), its stroke weight and its colour.
struct SymbolStyle final {
  qreal pointSize = 17;
  QFont::Weight weight = QFont::Normal;
  QColor tint;
};

// The kit's own set of named symbol drawings. Every symbol is a vector drawing on a square of
// `pointSize` logical pixels, so one name serves every size and screen density. Names the set does
// not know give a null image: screens show an empty image view instead of failing.
class SymbolImages final {
 public:
  SymbolImages() = delete;

  static bool contains(const QString& name);
  static QStringList names();

  // A square image of ceil(pointSize) logical pixels, rendered at `devicePixelRatio`.
  static QImage image(const QString& name, const SymbolStyle& style, qreal devicePixelRatio = 1.0);
  static QPixmap pixmap(const QString& name, const SymbolStyle& style, qreal devicePixelRatio = 1.0);

  // The logical side of the square an image of this point size occupies.
  static int side(qreal pointSize);
};

}  // namespace pelmora
