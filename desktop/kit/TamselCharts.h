#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

namespace pelmora {

struct TamselBarPoint final {
  QString label;
  double seriesA = 0;
  double seriesB = 0;

  friend bool operator==(const TamselBarPoint&, const TamselBarPoint&) = default;
};

struct TamselDonutSlice final {
  QString label;
  double value = 0;
  QColor color;

  friend bool operator==(const TamselDonutSlice&, const TamselDonutSlice&) = default;
};

// Two money series side by side per point, over a value axis rounded up to a readable maximum.
// Assistive technology reads it as a chart named after its series whose description lists every
// point's values.
class TamselBarChart final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselBarChart(std::vector<TamselBarPoint> points, QString seriesAName, QString seriesBName, QColor seriesAColor,
                 QColor seriesBColor, bool abbreviateXToInitial, QWidget* parent = nullptr);

  // Axis label of an amount in whole currency units: "$950", "$1.5k", "$-2.5k".
  static QString compactCurrency(double value);
  // The top of the value axis: the largest value rounded up to 1, 2, 2.5, 5 or 10 times a power
  // of ten; 1 when there is nothing positive to show.
  static double scaleMaximum(const std::vector<TamselBarPoint>& points);
  // The labels of the five grid lines from the bottom, for a scale up to `maximum`: each the exact
  // amount of its line ("$0", "$0.25", "$1.25k"), so no two lines read alike and none rounds.
  static QStringList axisLabels(double maximum);
  // Where the bars of a chart of this size go; the x axis of the plot is its bottom edge. The
  // plot starts `leftInset` in, room for the axis labels.
  static QRectF plotRect(const QSizeF& size, qreal leftInset = 42);
  // The bar of one value in its group; empty when the value draws no bar.
  static QRectF barRect(const QRectF& plot, double groupCentre, double value, double maximum, bool first);

  const std::vector<TamselBarPoint>& points() const { return points_; }
  const QString& seriesAName() const { return seriesA_.name; }
  const QString& seriesBName() const { return seriesB_.name; }
  const QColor& seriesAColor() const { return seriesA_.color; }
  const QColor& seriesBColor() const { return seriesB_.color; }
  bool abbreviateX() const { return abbreviateX_; }

  // "Income and Spending", and "Jan: Income $1200, Spending $950. Feb: …" for the values.
  QString summary() const;
  QString description() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
  QString accessibleLabel() const override { return summary(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Series final {
    QString name;
    QColor color;
  };

  // The grid lines, each with its label from the bottom up.
  void paintGrid(QPainter& painter, const QRectF& plot, const QStringList& labels) const;
  void paintBars(QPainter& painter, const QRectF& plot, double maximum) const;
  void paintLegend(QPainter& painter) const;

  std::vector<TamselBarPoint> points_;
  Series seriesA_;
  Series seriesB_;
  // Kept for owners that ask for short month labels; labels are always drawn in full so no
  // month is ever ambiguous.
  bool abbreviateX_;
};

// Shares of a whole as a clockwise ring starting at the top, each slice set off by a small gap.
// Assistive technology reads it as a chart whose description lists each slice and its share.
class TamselDonutChart final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  struct Arc final {
    double startDegrees;
    double sweepDegrees;
  };

  TamselDonutChart(std::vector<TamselDonutSlice> slices, double size, double innerRatio, QWidget* center = nullptr,
                   QWidget* parent = nullptr);

  // The angle that spans 2 points of the outer edge, taken off each end of every slice.
  static double gapAngle(double outerRadius);
  // One entry per slice, in order; a slice too thin to show its gaps has no arc.
  static std::vector<std::optional<Arc>> arcs(const std::vector<TamselDonutSlice>& slices, double outerRadius);

  const std::vector<TamselDonutSlice>& slices() const { return slices_; }
  double diameter() const { return diameter_; }
  double innerRatio() const { return innerRatio_; }

  // "Food: 300 (60%). Rent: 200 (40%)."; empty when there is nothing to share.
  QString description() const;

  QSize sizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
  QString accessibleLabel() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeCenter();

  std::vector<TamselDonutSlice> slices_;
  double diameter_;
  double innerRatio_;
  QPointer<QWidget> center_;
};

}  // namespace pelmora
