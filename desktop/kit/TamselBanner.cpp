/*
 * Builds a status banner. A horizontal layout holds a symbol and a label with the message, and
 * paintEvent draws a tinted rounded panel behind them. statusColor and statusSymbol map each
 * Status to a colour and a symbol name, falling back to the info pair. Both the symbol and the
 * panel take their colour from statusColor, so they always match. Only shows that are not
 * spontaneous are reported through announcedShown.
 */
#include "desktop/kit/TamselBanner.h"

#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QShowEvent>

namespace pelmora {

TamselBanner::TamselBanner(Status status, const QString& text, QWidget* parent)
    : QWidget(parent),
      status_(status),
      symbol_(new SymbolView(statusSymbol(status), SymbolStyle{15, QFont::Normal, statusColor(status)})),
      text_(new TamselLabel(text, TamselFont::system(14), Tamsel::ink(), Qt::AlignLeft, true)) {
  // Margins of 12 by 10 and a 9-pixel gap. Only the label gets stretch, so the symbol keeps its
  // width and stays vertically centred as the text wraps.
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 10, 12, 10);
  row->setSpacing(9);
  row->addWidget(symbol_, 0, Qt::AlignVCenter);
  row->addWidget(text_, 1);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Returns a reference to the palette colour. Info, and any value the switch does not list, falls
// through to Tamsel::info().
const QColor& TamselBanner::statusColor(Status status) {
  switch (status) {
    case Status::good:
      return Tamsel::good();
    case Status::warning:
      return Tamsel::warning();
    case Status::danger:
      return Tamsel::danger();
    case Status::info:
      break;
  }
  return Tamsel::info();
}

// Names of symbols for SymbolView, one per status, with the info symbol as the fallback.
QString TamselBanner::statusSymbol(Status status) {
  switch (status) {
    case Status::good:
      return QStringLiteral("checkmark.circle.fill");
    case Status::warning:
      return QStringLiteral("exclamationmark.triangle.fill");
    case Status::danger:
      return QStringLiteral("xmark.octagon.fill");
    case Status::info:
      break;
  }
  return QStringLiteral("info.circle.fill");
}

// Reads the label's current text, so the spoken message follows whatever the label holds.
QString TamselBanner::accessibleLabel() const { return text_->text(); }

void TamselBanner::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous shows are the window coming back, not the banner appearing.
  if (!event->spontaneous()) announcedShown(this);
}

void TamselBanner::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor& tint = statusColor(status_);
  // The status tint at 10% alpha fills the panel and at 35% draws its border, with a 5-pixel
  // corner radius.
  TamselPaint::panel(painter, QRectF(rect()), 5, TamselShade::withAlpha(tint, 0.1), TamselShade::withAlpha(tint, 0.35));
}

}  // namespace pelmora
