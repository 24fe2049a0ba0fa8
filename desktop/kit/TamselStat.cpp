#include "desktop/kit/TamselStat.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pelmora {

namespace {

// Caption and value keep their full width: a narrow column may not squeeze a figure.
void resistCompression(QWidget* widget) {
  widget->setSizePolicy(QSizePolicy::Minimum, widget->sizePolicy().verticalPolicy());
}

}  // namespace

TamselStat::TamselStat(const QString& label, const QString& value, const std::optional<QString>& delta, bool deltaGood,
                       QWidget* parent)
    : QWidget(parent),
      caption_(TamselLabel::caption(label)),
      value_(new TamselLabel(value, TamselFont::monospacedDigits(24, QFont::DemiBold), Tamsel::ink())) {
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(14, 14, 14, 14);
  stack->setSpacing(4);
  resistCompression(caption_);
  resistCompression(value_);
  stack->addWidget(caption_, 0, Qt::AlignLeft);
  stack->addWidget(value_, 0, Qt::AlignLeft);
  if (delta) {
    delta_ = new TamselLabel(*delta, TamselFont::monospacedDigits(12, QFont::DemiBold),
                             deltaGood ? Tamsel::good() : Tamsel::danger());
    stack->addWidget(delta_, 0, Qt::AlignLeft);
  }
  // Tiles in a row share the tallest one's height; the rows stay at the top.
  stack->addStretch(1);
  // A figure is what a screen shows first: the keyboard reaches it, and a reader speaks the caption
  // and the figure (and the change, when there is one).
  makeReadingStop(*this, label, delta ? value + ", " + *delta : value);
}

void TamselStat::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), 6, Tamsel::panel(), Tamsel::line());
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()), 6);
}

}  // namespace pelmora
