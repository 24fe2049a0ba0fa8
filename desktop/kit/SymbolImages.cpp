/*
 * Draws the kit's named symbols as vector paths on a 24-unit grid into images of any point size
 * and pixel ratio. image looks the name up in a static registry of drawing functions. It scales a
 * painter so the grid fills the logical square, wraps it in an Ink with a stroke width from the
 * font weight, and runs the drawing. Drawings combine fills and strokes with cut-outs that clear
 * pixels back to transparency, so the order of calls inside each drawing decides what stays
 * visible.
 */
#include "desktop/kit/SymbolImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace pelmora {
namespace {

// Every drawing is made on a 24-unit grid and scaled to the asked size, so lines keep their
// proportions from 13 to 34 points.
constexpr qreal kGrid = 24.0;

// Heavier weights draw thicker lines, as a heavier font does.
qreal strokeFor(QFont::Weight weight) { return std::clamp(1.7 + (static_cast<int>(weight) - 400) * 0.0027, 1.0, 3.2); }

// Pen over a painter that works in grid units. Cut-outs clear pixels, so filled symbols show the
// background through their inner marks, whatever that background is.
class Ink final {
 public:
  // The painter is already scaled to grid units when an Ink is made, so the stroke width is in
  // grid units too.
  Ink(QPainter& painter, qreal stroke, const QColor& tint) : p_(painter), w_(stroke), tint_(tint) {}

  qreal w() const { return w_; }

  // The mode is set on every fill because an earlier cut leaves the painter in Clear mode.
  void fill(const QPainterPath& path) {
    p_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p_.fillPath(path, tint_);
  }
  // A fill whose corners are softened by a thin round-joined outline.
  void fillSoft(const QPainterPath& path, qreal round = 1.2) {
    fill(path);
    strokeWith(path, round, tint_, QPainter::CompositionMode_SourceOver);
  }
  // A negative width stands for the weight's stroke.
  void stroke(const QPainterPath& path, qreal width = -1) {
    strokeWith(path, width < 0 ? w_ : width, tint_, QPainter::CompositionMode_SourceOver);
  }
  // Clear mode zeroes every covered pixel whatever the brush, so the black here only makes the
  // fill happen.
  void cut(const QPainterPath& path) {
    p_.setCompositionMode(QPainter::CompositionMode_Clear);
    p_.fillPath(path, Qt::black);
  }
  void cutStroke(const QPainterPath& path, qreal width = -1) {
    strokeWith(path, width < 0 ? w_ : width, Qt::black, QPainter::CompositionMode_Clear);
  }

 private:
  // Round caps and joins extend each line end by half its width, so line ends in the drawings look
  // softened.
  void strokeWith(const QPainterPath& path, qreal width, const QColor& color, QPainter::CompositionMode mode) {
    p_.setCompositionMode(mode);
    p_.strokePath(path, QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  }

  QPainter& p_;
  qreal w_;
  QColor tint_;
};

// The first point starts the path and each later point joins it with a straight line. An empty
// list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
  QPainterPath path;
  bool first = true;
  for (const QPointF& point : points) {
    if (first) {
      path.moveTo(point);
      first = false;
    } else {
      path.lineTo(point);
    }
  }
  return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
  QPainterPath path = polyline(points);
  path.closeSubpath();
  return path;
}

QPainterPath circle(QPointF centre, qreal radius) {
  QPainterPath path;
  path.addEllipse(centre, radius, radius);
  return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return path;
}

const QPointF kCentre(12, 12);
constexpr qreal kDiscRadius = 10.5;

// A slash from top left to bottom right, with a clear margin on its lower side so it reads as
// crossing the symbol rather than touching it.
void slash(Ink& ink) {
  // The band is cut first, shifted 0.9 right and 0.9 up and 1.6 times as wide, and only then is
  // the line stroked. Drawing in the other order would erase the line itself.
  const QPainterPath line = polyline({{3.5, 3.5}, {20.5, 20.5}});
  ink.cutStroke(line.translated(0.9, -0.9), ink.w() * 1.6);
  ink.stroke(line);
}

void chevronBackward(Ink& ink) { ink.stroke(polyline({{16.0, 3.2}, {7.2, 12}, {16.0, 20.8}}), ink.w() * 1.2); }

void plus(Ink& ink) {
  ink.stroke(polyline({{12, 4.5}, {12, 19.5}}), ink.w() * 1.1);
  ink.stroke(polyline({{4.5, 12}, {19.5, 12}}), ink.w() * 1.1);
}

// The door reaches y 21.8, past both the body's bottom at 20.6 and its softening outline, so it
// opens the bottom edge. It spans x 10.1 to 13.9, centred on 12.
void houseFill(Ink& ink) {
  ink.stroke(polyline({{2.8, 11.6}, {12, 3.6}, {21.2, 11.6}}), ink.w() * 1.1);
  ink.fillSoft(polygon({{12, 6.2}, {18.6, 11.9}, {18.6, 20.6}, {5.4, 20.6}, {5.4, 11.9}}));
  QPainterPath door;
  door.addRoundedRect(QRectF(10.1, 14.4, 3.8, 7.4), 1.0, 1.0);
  ink.cut(door);
}

// Shared by the outline and the header so both start at the same corner.
QRectF calendarBody() { return {3.2, 4.8, 17.6, 16.2}; }

void calendar(Ink& ink) {
  const QRectF body = calendarBody();
  ink.stroke(roundedRect(body, 2.8), ink.w() * 0.85);
  QPainterPath header;
  // The header's rounded rectangle rounds all four corners. The rectangle from y 7.2 to 9.4
  // squares off its lower two, and simplified() merges the pair into one shape so the overlap is
  // not painted twice.
  header.addRoundedRect(QRectF(body.left(), body.top(), body.width(), 4.6), 2.8, 2.8);
  header.addRect(QRectF(body.left(), body.top() + 2.4, body.width(), 2.2));
  ink.fill(header.simplified());
  // Two binding rings rise above the body at x 8 and 16.
  for (qreal x : {8.0, 16.0}) {
    ink.stroke(polyline({{x, 2.6}, {x, 6.0}}), ink.w() * 0.9);
  }
  // Two rows of four 2-unit squares: columns start at 6.0, 9.3, 12.6 and 15.9, rows at 12.0 and
  // 15.6.
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 4; ++col) {
      ink.fill(roundedRect(QRectF(6.0 + col * 3.3, 12.0 + row * 3.6, 2.0, 2.0), 0.5));
    }
  }
}

// The handle and basket are shared by the outline and filled carts; the two differ only in whether
// the basket is stroked or filled.
QPainterPath cartHandle() { return polyline({{2.2, 4.0}, {4.6, 4.0}, {7.4, 15.4}, {19.2, 15.4}}); }

QPainterPath cartBasket() { return polygon({{5.6, 7.0}, {21.2, 7.0}, {19.6, 13.0}, {7.0, 13.0}}); }

void cartWheels(Ink& ink) {
  ink.fill(circle({9.2, 19.2}, 1.8));
  ink.fill(circle({17.4, 19.2}, 1.8));
}

void cartFill(Ink& ink) {
  ink.stroke(cartHandle(), ink.w() * 0.85);
  ink.fillSoft(cartBasket());
  cartWheels(ink);
}

void cart(Ink& ink) {
  ink.stroke(cartHandle(), ink.w() * 0.85);
  ink.stroke(cartBasket(), ink.w() * 0.85);
  cartWheels(ink);
}

void disc(Ink& ink) { ink.fill(circle(kCentre, kDiscRadius)); }

// The disc is filled first. The S curve and the vertical bar are cut out of it, so they show the
// background.
void dollarsignCircleFill(Ink& ink) {
  disc(ink);
  QPainterPath s;
  s.moveTo(15.0, 8.9);
  s.cubicTo(14.3, 8.0, 13.2, 7.6, 12.0, 7.6);
  s.cubicTo(10.4, 7.6, 9.2, 8.5, 9.2, 9.8);
  s.cubicTo(9.2, 11.2, 10.6, 11.6, 12.0, 11.9);
  s.cubicTo(13.6, 12.2, 15.0, 12.7, 15.0, 14.2);
  s.cubicTo(15.0, 15.6, 13.7, 16.4, 12.0, 16.4);
  s.cubicTo(10.7, 16.4, 9.6, 15.9, 8.9, 15.0);
  ink.cutStroke(s, ink.w() * 0.85);
  ink.cutStroke(polyline({{12, 5.6}, {12, 18.4}}), ink.w() * 0.85);
}

// A four-point arrowhead pointing to the top right, notched at 11.6, 12.4.
QPainterPath locationArrow() { return polygon({{20.0, 4.0}, {4.0, 11.2}, {11.6, 12.4}, {12.8, 20.0}}); }

void locationFill(Ink& ink) { ink.fillSoft(locationArrow(), 1.6); }

void locationSlashFill(Ink& ink) {
  locationFill(ink);
  slash(ink);
}

// The back figure is filled first. A 2.4-wide cut traced around the front figure clears a 1.2-unit
// rim from it, and the front figure is then filled inside that rim.
void person2Fill(Ink& ink) {
  // The second person stands behind and to the right; a clear rim separates the two figures.
  ink.fill(circle({16.3, 7.6}, 3.0));
  QPainterPath backBody;
  backBody.moveTo(11.0, 18.6);
  backBody.cubicTo(11.0, 14.3, 13.4, 12.4, 16.3, 12.4);
  backBody.cubicTo(19.2, 12.4, 21.6, 14.3, 21.6, 17.6);
  backBody.quadTo(21.6, 18.6, 20.6, 18.6);
  backBody.closeSubpath();
  ink.fill(backBody);

  const QPainterPath frontHead = circle({9.0, 8.2}, 3.5);
  QPainterPath frontBody;
  frontBody.moveTo(2.4, 19.4);
  frontBody.cubicTo(2.4, 15.4, 5.2, 13.4, 9.0, 13.4);
  frontBody.cubicTo(12.8, 13.4, 15.6, 15.4, 15.6, 19.4);
  frontBody.quadTo(15.6, 20.6, 14.4, 20.6);
  frontBody.lineTo(3.6, 20.6);
  frontBody.quadTo(2.4, 20.6, 2.4, 19.4);
  frontBody.closeSubpath();
  ink.cutStroke(frontHead, 2.4);
  ink.cutStroke(frontBody, 2.4);
  ink.fill(frontHead);
  ink.fill(frontBody);
}

// The stem starts at 9.5, under the head's centre at 6.8, so the filled head covers its top end.
void mappin(Ink& ink) {
  ink.stroke(polyline({{12, 9.5}, {12, 21.0}}), ink.w() * 0.9);
  ink.fill(circle({12, 6.8}, 4.0));
}

void mappinSlash(Ink& ink) {
  mappin(ink);
  slash(ink);
}

// A vertical shaft and a chevron are cut from the disc to form a downward arrow.
void arrowDownCircleFill(Ink& ink) {
  disc(ink);
  ink.cutStroke(polyline({{12, 6.6}, {12, 16.6}}), ink.w() * 0.95);
  ink.cutStroke(polyline({{7.8, 12.6}, {12, 16.8}, {16.2, 12.6}}), ink.w() * 0.95);
}

// The stripe spans the card's full width, so it splits the card into two filled parts.
void creditcardFill(Ink& ink) {
  ink.fill(roundedRect(QRectF(2.0, 5.0, 20.0, 14.4), 2.6));
  QPainterPath stripe;
  stripe.addRect(QRectF(2.0, 8.2, 20.0, 2.8));
  ink.cut(stripe);
  ink.cut(roundedRect(QRectF(4.8, 14.4, 5.2, 2.0), 0.8));
}

void checkmarkCircleFill(Ink& ink) {
  disc(ink);
  ink.cutStroke(polyline({{7.4, 12.4}, {10.6, 15.6}, {16.6, 8.8}}), ink.w() * 1.05);
}

// The stroke from 9.0 to 13.8 and the dot at 17.0 are both cut, so the exclamation mark shows the
// background.
void exclamationmarkTriangleFill(Ink& ink) {
  ink.fillSoft(polygon({{12, 3.2}, {21.6, 20.0}, {2.4, 20.0}}), 2.6);
  ink.cutStroke(polyline({{12, 9.0}, {12, 13.8}}), ink.w() * 1.05);
  ink.cut(circle({12, 17.0}, 1.25));
}

void xmarkOctagonFill(Ink& ink) {
  QPolygonF octagon;
  for (int i = 0; i < 8; ++i) {
    const qreal angle = (22.5 + 45.0 * i) * std::numbers::pi / 180.0;
    octagon << QPointF(12 + 10.6 * std::cos(angle), 12 + 10.6 * std::sin(angle));
  }
  QPainterPath path;
  path.addPolygon(octagon);
  path.closeSubpath();
  ink.fillSoft(path, 1.4);
  ink.cutStroke(polyline({{8.6, 8.6}, {15.4, 15.4}}), ink.w() * 1.05);
  ink.cutStroke(polyline({{15.4, 8.6}, {8.6, 15.4}}), ink.w() * 1.05);
}

void infoCircleFill(Ink& ink) {
  disc(ink);
  ink.cut(circle({12, 7.6}, 1.35));
  ink.cutStroke(polyline({{10.4, 11.0}, {12.2, 11.0}, {12.2, 16.6}}), ink.w() * 0.95);
  ink.cutStroke(polyline({{10.2, 16.8}, {14.2, 16.8}}), ink.w() * 0.95);
}

using Drawing = void (*)(Ink&);

// Built on the first call and kept for the run. std::map keeps its names sorted, so names() lists
// them in key order.
const std::map<QString, Drawing>& registry() {
  static const std::map<QString, Drawing> drawings{
      {QStringLiteral("arrow.down.circle.fill"), arrowDownCircleFill},
      {QStringLiteral("calendar"), calendar},
      {QStringLiteral("cart"), cart},
      {QStringLiteral("cart.fill"), cartFill},
      {QStringLiteral("checkmark.circle.fill"), checkmarkCircleFill},
      {QStringLiteral("chevron.backward"), chevronBackward},
      {QStringLiteral("creditcard.fill"), creditcardFill},
      {QStringLiteral("dollarsign.circle.fill"), dollarsignCircleFill},
      {QStringLiteral("exclamationmark.triangle.fill"), exclamationmarkTriangleFill},
      {QStringLiteral("house.fill"), houseFill},
      {QStringLiteral("info.circle.fill"), infoCircleFill},
      {QStringLiteral("location.fill"), locationFill},
      {QStringLiteral("location.slash.fill"), locationSlashFill},
      {QStringLiteral("mappin"), mappin},
      {QStringLiteral("mappin.slash"), mappinSlash},
      {QStringLiteral("person.2.fill"), person2Fill},
      {QStringLiteral("plus"), plus},
      {QStringLiteral("xmark.octagon.fill"), xmarkOctagonFill},
  };
  return drawings;
}

}  // namespace

// Unknown names count 0.
bool SymbolImages::contains(const QString& name) { return registry().count(name) != 0; }

QStringList SymbolImages::names() {
  QStringList list;
  for (const auto& entry : registry()) {
    list << entry.first;
  }
  return list;
}

// The negated comparison also sends NaN to 0, as it does zero and negative sizes. Fractions round
// up, for example 17.2 to 18.
int SymbolImages::side(qreal pointSize) {
  if (!(pointSize > 0)) {
    return 0;
  }
  return static_cast<int>(std::ceil(pointSize));
}

// An unknown name, a zero side or a ratio that is not positive each give a null image.
QImage SymbolImages::image(const QString& name, const SymbolStyle& style, qreal devicePixelRatio) {
  const auto found = registry().find(name);
  const int logical = side(style.pointSize);
  if (found == registry().end() || logical == 0 || !(devicePixelRatio > 0)) {
    return {};
  }
  // For example, point size 17 at ratio 1.5 gives 25.5 device pixels, rounded up to a 26-pixel
  // square.
  const int physical = static_cast<int>(std::ceil(logical * devicePixelRatio));
  QImage image(physical, physical, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centre the drawing in the whole-pixel square so odd sizes keep their margins even.
    const qreal scale = style.pointSize * devicePixelRatio / kGrid;
    // Continuing the example: the scale is 17 × 1.5 / 24 = 1.0625 and the offset is (26 − 25.5) /
    // 2 = 0.25 pixel on each side.
    const qreal offset = (physical - style.pointSize * devicePixelRatio) / 2.0;
    painter.translate(offset, offset);
    painter.scale(scale, scale);
    Ink ink(painter, strokeFor(style.weight), style.tint);
    found->second(ink);
  }
  // The ratio makes the image report its logical size, 17 rather than 26, to whoever draws it.
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

QPixmap SymbolImages::pixmap(const QString& name, const SymbolStyle& style, qreal devicePixelRatio) {
  const QImage drawn = image(name, style, devicePixelRatio);
  // Null stays null rather than becoming an empty pixmap conversion.
  if (drawn.isNull()) {
    return {};
  }
  return QPixmap::fromImage(drawn);
}

}  // namespace pelmora
