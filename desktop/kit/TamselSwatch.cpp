/*
 * Paints a 16-pixel colour chip at the left, centred vertically. The name label sits in a layout
 * whose left margin, the chip plus an 8-pixel gap, keeps the text clear of the chip.
 */
#include "desktop/kit/TamselSwatch.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QHBoxLayout>
#include <QPainter>

namespace pelmora {

namespace {
constexpr int kChip = 16;
constexpr int kGap = 8;
}  // namespace

TamselSwatch::TamselSwatch(const QString& name, const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color), name_(new TamselLabel(name, TamselFont::system(13), Tamsel::ink())) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(kChip + kGap, 0, 0, 0);
  row->addWidget(name_);
  // The minimum height keeps the chip whole even when the label is shorter.
  setMinimumHeight(kChip);
}

void TamselSwatch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRectF chip(0.0, (height() - kChip) / 2.0, kChip, kChip);
  TamselPaint::panel(painter, chip, 4, color_, Tamsel::inputLine());
}

}  // namespace pelmora
