/*
 * Draws two kinds of chart. TamselBarChart plots two bars per point on a grid whose top is rounded
 * up to a tidy scale maximum. Its paintEvent works out that maximum, builds the axis labels from
 * it and sizes the left inset to the widest label; only then does it lay out the plot rectangle
 * that paintGrid, paintBars and paintLegend share. TamselDonutChart turns slice values into
 * clockwise arcs from the top with gaps between them, fills each as a ring segment and centres an
 * optional child widget in the hole. Both set their accessible description once, in the
 * constructor.
 */
#include "desktop/kit/TamselCharts.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelmora {

namespace {

constexpr int kBarChartHeight = 280;
constexpr qreal kBarWidth = 10;
constexpr qreal kMaxBarRadius = 4;
constexpr int kGridLines = 5;

// Monospaced digits keep the axis labels a steady width as values change.
TamselTextFont axisFont() { return TamselFont::monospacedDigits(11, QFont::Normal); }

TamselTextFont labelFont() { return TamselFont::system(11, QFont::Medium); }

// Text drawn from a bottom-left origin in a y-up drawing becomes, in widget coordinates, a line box
// whose bottom edge sits `fromBottom` pixels above the widget's bottom edge.
QRectF lineAbove(qreal left, qreal fromBottom, qreal widgetHeight, const QString& text, const TamselTextFont& font) {
  const qreal height = TamselLabel::lineHeight(font);
  // One spare pixel keeps a line that fits exactly from being cut.
  return {left, widgetHeight - fromBottom - height, TamselLabel::textWidth(text, font) + 1, height};
}

// A bar with rounded top corners and a square foot on the axis.
QPainterPath barPath(const QRectF& bar) {
  // The radius is capped by the bar's height, so a bar only 2 pixels tall gets 2-pixel corners
  // rather than arcs taller than the bar.
  const qreal r = std::min(bar.height(), kMaxBarRadius);
  QPainterPath path;
  path.moveTo(bar.left(), bar.bottom());
  path.lineTo(bar.left(), bar.top() + r);
  // Each arc turns clockwise through 90 degrees: from the left side up to the top edge, then from
  // the top edge down to the right side.
  path.arcTo(QRectF(bar.left(), bar.top(), 2 * r, 2 * r), 180, -90);
  path.lineTo(bar.right() - r, bar.top());
  path.arcTo(QRectF(bar.right() - 2 * r, bar.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(bar.right(), bar.bottom());
  path.closeSubpath();
  return path;
}

// std::round rounds halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
double roundHalfAway(double value) { return std::round(value); }

// `value` with as few decimals as write it exactly (up to six); an amount of whole dollars and
// cents gets two when it has any, as money is written.
QString exactNumber(double value, bool asMoney) {
  // Tries 0 to 6 decimals and takes the first at which the scaled value is whole, within a
  // relative tolerance. 1.25 passes at 2 decimals. With asMoney, 0.5 passes at 1 and is shown as
  // "0.50".
  for (int decimals = 0; decimals <= 6; ++decimals) {
    const double scaled = value * std::pow(10.0, decimals);
    if (std::abs(scaled - std::round(scaled)) <= 1e-6 * std::max(1.0, std::abs(scaled))) {
      const int shown = asMoney && decimals == 1 ? 2 : decimals;
      return QString::number(value, 'f', shown);
    }
  }
  // Values that need more than six decimals are cut to six.
  return QString::number(value, 'f', 6);
}

// Room left of the plot for the widest axis label, 6 pixels from the plot; never below the usual 42.
qreal axisInset(const QStringList& labels, const TamselTextFont& font) {
  qreal widest = 0;
  for (const QString& label : labels) widest = std::max(widest, TamselLabel::textWidth(label, font) + 1);
  // A widest label of 40.3 pixels counts as 41.3, rounds up to 42 and gets 6 plus 2 pixels, giving
  // 50. Narrow labels still get 42.
  return std::max<qreal>(42, std::ceil(widest) + 6 + 2);
}

// An amount in whole currency units to the cent, without trailing zeros: "$1200", "$12.5", "$-3".
QString plainAmount(double value) {
  // Rounds to the cent first, then drops the decimals when none remain: 12.345 gives "$12.35" and
  // 1200 gives "$1200".
  const double cents = std::round(value * 100) / 100;
  return QStringLiteral("$") + QString::number(cents, 'f', cents == std::round(cents) ? 0 : 2);
}

}  // namespace

TamselBarChart::TamselBarChart(std::vector<TamselBarPoint> points, QString seriesAName, QString seriesBName,
                               QColor seriesAColor, QColor seriesBColor, bool abbreviateXToInitial, QWidget* parent)
    : QWidget(parent),
      points_(std::move(points)),
      seriesA_{std::move(seriesAName), seriesAColor},
      seriesB_{std::move(seriesBName), seriesBColor},
      abbreviateX_(abbreviateXToInitial) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Built once from the points given here; the description is not recomputed later.
  setAccessibleDescription(description());
}

QString TamselBarChart::summary() const { return QStringLiteral("%1 and %2").arg(seriesA_.name, seriesB_.name); }

QString TamselBarChart::description() const {
  QStringList parts;
  for (const TamselBarPoint& point : points_) {
    // One sentence per point, with both series' amounts written to the cent.
    parts << QStringLiteral("%1: %2 %3, %4 %5.")
                 .arg(point.label, seriesA_.name, plainAmount(point.seriesA), seriesB_.name,
                      plainAmount(point.seriesB));
  }
  return parts.join(u' ');
}

// At a thousand or more the amount is shown in thousands: 2000 gives "$2k" and 1500 gives "$1.5k".
// Below that it is rounded to a whole amount.
QString TamselBarChart::compactCurrency(double value) {
  if (value == 0) {
    return QStringLiteral("$0");
  }
  if (std::abs(value) >= 1000) {
    const double thousands = value / 1000;
    const int decimals = roundHalfAway(thousands) == thousands ? 0 : 1;
    // The sign stays with the number, so -1500 shows as "$-1.5k".
    return QStringLiteral("$") + QString::asprintf(decimals == 0 ? "%.0f" : "%.1f", thousands) + QStringLiteral("k");
  }
  // Below a thousand the rounded amount fits a long long.
  return QStringLiteral("$") + QString::number(std::llround(value));
}

// Takes the largest value in either series and rounds it up to 1, 2, 2.5, 5 or 10 times its power
// of ten. For 3400 the power is 1000 and the ratio 3.4, so the maximum is 5000.
double TamselBarChart::scaleMaximum(const std::vector<TamselBarPoint>& points) {
  if (points.empty()) {
    return 1;
  }
  double largest = points.front().seriesA;
  for (const TamselBarPoint& point : points) {
    largest = std::max({largest, point.seriesA, point.seriesB});
  }
  // No data, or nothing above zero, gives a scale of 1 so the later divisions stay finite.
  if (!(largest > 0)) {
    return 1;
  }
  const double power = std::pow(10.0, std::floor(std::log10(largest)));
  const double ratio = largest / power;
  double factor = 10;
  if (ratio <= 1) {
    factor = 1;
  } else if (ratio <= 2) {
    factor = 2;
  } else if (ratio <= 2.5) {
    factor = 2.5;
  } else if (ratio <= 5) {
    factor = 5;
  }
  return power * factor;
}

// Evenly spaced values from 0 to the maximum, one per grid line. A maximum of 5000 gives "$0",
// "$1.25k", "$2.5k", "$3.75k" and "$5k"; a maximum of 1 gives "$0.25", "$0.50" and so on.
QStringList TamselBarChart::axisLabels(double maximum) {
  QStringList labels;
  for (int i = 0; i < kGridLines; ++i) {
    const double value = maximum * i / (kGridLines - 1);
    if (value == 0) {
      labels << QStringLiteral("$0");
    } else if (std::abs(value) >= 1000) {
      labels << QStringLiteral("$") + exactNumber(value / 1000, false) + QStringLiteral("k");
    } else {
      labels << QStringLiteral("$") + exactNumber(value, true);
    }
  }
  return labels;
}

QRectF TamselBarChart::plotRect(const QSizeF& size, qreal leftInset) {
  // Insets: the axis labels' room on the left, 8 right and top, 38 below for labels and legend.
  return {leftInset, 8, size.width() - leftInset - 8, size.height() - 46};
}

// The first bar spans from 12 to 2 pixels left of the group's centre and the second from 2 to 12
// right of it, a 4-pixel gap with the pair centred. Zero, negative and NaN values give an empty
// rectangle, so no bar is drawn.
QRectF TamselBarChart::barRect(const QRectF& plot, double groupCentre, double value, double maximum, bool first) {
  if (!(value > 0) || !(maximum > 0)) {
    return {};
  }
  // Height is proportional to value over maximum: 2500 of 5000 in a 234-pixel plot is a 117-pixel
  // bar.
  const double height = plot.height() * (value / maximum);
  const double left = first ? groupCentre - 12 : groupCentre + 2;
  return {left, plot.bottom() - height, kBarWidth, height};
}

QSize TamselBarChart::sizeHint() const {
  // No width of its own: the owner's column decides.
  return {0, kBarChartHeight};
}

QSize TamselBarChart::minimumSizeHint() const { return sizeHint(); }

void TamselBarChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const double maximum = scaleMaximum(points_);
  const QStringList labels = axisLabels(maximum);
  const QRectF plot = plotRect(size(), axisInset(labels, axisFont()));
  paintGrid(painter, plot, labels);
  paintBars(painter, plot, maximum);
  paintLegend(painter);
}

void TamselBarChart::paintGrid(QPainter& painter, const QRectF& plot, const QStringList& labels) const {
  const TamselTextFont font = axisFont();
  const qreal textHeight = TamselLabel::lineHeight(font);
  for (int i = 0; i < kGridLines; ++i) {
    // Steps of a quarter match the five grid lines, so line i is drawn at the height of label i.
    const double t = i * 0.25;
    // Half-pixel centres keep the 1-pixel lines crisp.
    const qreal y = std::floor(plot.bottom() - plot.height() * t) + 0.5;
    painter.setPen(QPen(Tamsel::line(), 1));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));

    const QString& text = labels[i];
    const qreal width = TamselLabel::textWidth(text, font) + 1;
    // The label's right edge sits 6 pixels left of the plot, vertically centred on its grid line.
    const QRectF box(plot.left() - 6 - width, y - textHeight / 2, width, textHeight);
    TamselLabel::drawLine(painter, box, text, font, Tamsel::muted(), Qt::AlignRight);
  }
}

void TamselBarChart::paintBars(QPainter& painter, const QRectF& plot, double maximum) const {
  if (points_.empty()) {
    return;
  }
  const TamselTextFont font = labelFont();
  // The plot width is split into equal groups, and each point's pair of bars is centred in its
  // group.
  const double group = plot.width() / static_cast<double>(points_.size());
  for (std::size_t j = 0; j < points_.size(); ++j) {
    const TamselBarPoint& point = points_[j];
    const double centre = plot.left() + (static_cast<double>(j) + 0.5) * group;
    const QRectF barA = barRect(plot, centre, point.seriesA, maximum, true);
    if (!barA.isEmpty()) {
      painter.fillPath(barPath(barA), seriesA_.color);
    }
    const QRectF barB = barRect(plot, centre, point.seriesB, maximum, false);
    if (!barB.isEmpty()) {
      painter.fillPath(barPath(barB), seriesB_.color);
    }
    const qreal width = TamselLabel::textWidth(point.label, font);
    // Under the group, 15 pixels below the axis (measured to the text's foot).
    const qreal fromBottom = (height() - plot.bottom()) - 15;
    const QRectF box = lineAbove(centre - width / 2, fromBottom, height(), point.label, font);
    TamselLabel::drawLine(painter, box, point.label, font, Tamsel::inkSoft(), Qt::AlignLeft);
  }
}

void TamselBarChart::paintLegend(QPainter& painter) const {
  const TamselTextFont font = labelFont();
  constexpr qreal kLegendBottom = 2;
  const Series* series[] = {&seriesA_, &seriesB_};
  // The legend is laid out as swatch, 4-pixel gap and name per series, with 16 pixels between the
  // two series. total measures exactly that run, so the legend is centred.
  qreal total = 16;
  for (const Series* item : series) {
    total += TamselLabel::textWidth(item->name, font) + 14;
  }
  qreal x = width() / 2.0 - total / 2;
  for (const Series* item : series) {
    // Each swatch is 10 pixels square with its bottom 5 pixels above the widget's bottom edge. The
    // name's foot sits 3 pixels above that edge.
    const QRectF swatch(x, height() - kLegendBottom - 3 - 10, 10, 10);
    painter.fillPath(TamselPaint::roundedRect(swatch, 2), item->color);
    const QRectF box = lineAbove(x + 14, kLegendBottom + 1, height(), item->name, font);
    TamselLabel::drawLine(painter, box, item->name, font, Tamsel::inkSoft(), Qt::AlignLeft);
    x += TamselLabel::textWidth(item->name, font) + 14 + 16;
  }
}

TamselDonutChart::TamselDonutChart(std::vector<TamselDonutSlice> slices, double size, double innerRatio,
                                   QWidget* center, QWidget* parent)
    : QWidget(parent), slices_(std::move(slices)), diameter_(size), innerRatio_(innerRatio), center_(center) {
  setAttribute(Qt::WA_TranslucentBackground);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Set once from the slices given here.
  setAccessibleDescription(description());
  if (center_ != nullptr) {
    // The hole of the ring is the natural place for a total or a caption.
    center_->setParent(this);
    // The child is sized to its own hint, limited to the chart's size, and centred; resizeEvent
    // places it again.
    placeCenter();
  }
}

QString TamselDonutChart::description() const {
  double total = 0;
  for (const TamselDonutSlice& slice : slices_) {
    total += slice.value;
  }
  // Zero, negative or NaN totals yield no description, since no share can be computed.
  if (!(total > 0)) {
    return {};
  }
  QStringList parts;
  for (const TamselDonutSlice& slice : slices_) {
    // Each share is rounded on its own, so the percentages need not add up to 100.
    parts << QStringLiteral("%1: %2 (%3%).")
                 .arg(slice.label, QString::number(slice.value))
                 .arg(std::lround(slice.value / total * 100));
  }
  return parts.join(u' ');
}

QString TamselDonutChart::accessibleLabel() const {
  QStringList labels;
  for (const TamselDonutSlice& slice : slices_) {
    labels << slice.label;
  }
  return labels.join(QStringLiteral(", "));
}

// Converts 2 pixels of arc length at the outer radius into degrees. At a 50-pixel radius that is 2
// / 314.16 × 360 ≈ 2.29°.
double TamselDonutChart::gapAngle(double outerRadius) { return 2.0 / (2.0 * std::numbers::pi * outerRadius) * 360.0; }

std::vector<std::optional<TamselDonutChart::Arc>> TamselDonutChart::arcs(const std::vector<TamselDonutSlice>& slices,
                                                                         double outerRadius) {
  double total = 0;
  for (const TamselDonutSlice& slice : slices) {
    total += slice.value;
  }
  std::vector<std::optional<Arc>> result;
  if (slices.empty() || !(total > 0)) {
    return result;
  }
  const double gap = gapAngle(outerRadius);
  // Starts at 90°, the top, and moves by negative angles, which run clockwise.
  double angle = 90;
  for (const TamselDonutSlice& slice : slices) {
    const double end = angle + slice.value / total * -360.0;
    // Each slice is trimmed by the gap at both ends, so neighbours are 4 pixels apart. A slice too
    // small to survive the trimming gets nullopt but keeps its place, so indexes still match
    // slices_ and their colours.
    if (angle - gap > end + gap) {
      // The sweep is negative. Slices of 3 and 1 at radius 50 give the first arc a start of about
      // 87.71° and a sweep of about -265.42°.
      result.push_back(Arc{angle - gap, (end + gap) - (angle - gap)});
    } else {
      result.push_back(std::nullopt);
    }
    angle = end;
  }
  return result;
}

QSize TamselDonutChart::sizeHint() const {
  const int side = static_cast<int>(std::ceil(diameter_));
  return {side, side};
}

void TamselDonutChart::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeCenter();
}

void TamselDonutChart::placeCenter() {
  if (center_ == nullptr) {
    return;
  }
  const QSize wanted = center_->sizeHint().boundedTo(size());
  center_->setGeometry(QRect(QPoint((width() - wanted.width()) / 2, (height() - wanted.height()) / 2), wanted));
}

void TamselDonutChart::paintEvent(QPaintEvent* /*event*/) {
  const QPointF centre = QRectF(rect()).center();
  // The ring fits the smaller side, centred in the widget.
  const double outer = std::min(width(), height()) / 2.0;
  const double inner = innerRatio_ * outer;
  const std::vector<std::optional<Arc>> sliceArcs = arcs(slices_, outer);
  if (sliceArcs.empty()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
  const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
  for (std::size_t i = 0; i < sliceArcs.size(); ++i) {
    if (!sliceArcs[i]) {
      continue;
    }
    // Qt measures these angles counter-clockwise on screen from three o'clock, as a y-up
    // drawing does, so the ring reads clockwise from the top either way.
    const Arc& arc = *sliceArcs[i];
    QPainterPath path;
    path.arcMoveTo(outerBox, arc.startDegrees);
    path.arcTo(outerBox, arc.startDegrees, arc.sweepDegrees);
    // Going back along the inner circle the opposite way closes a ring segment. An innerRatio of 0
    // shrinks the inner box to a point and yields a pie wedge.
    path.arcTo(innerBox, arc.startDegrees + arc.sweepDegrees, -arc.sweepDegrees);
    path.closeSubpath();
    // The index i keeps the colour tied to its slice because arcs() holds a place for each slice
    // it drops.
    painter.fillPath(path, slices_[i].color);
  }
}

}  // namespace pelmora
