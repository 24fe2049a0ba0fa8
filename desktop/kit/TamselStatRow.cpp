/*
 * Lays its tiles out by hand in a grid of equal cells, each at least as wide as the widest tile's
 * size hint and as tall as the tallest. The constructor reparents the tiles and skips null
 * entries. resizeEvent calls place, which takes its column count from columnsFor. heightForWidth
 * uses the same count, so the parent layout reserves exactly the rows that place fills.
 */
#include "desktop/kit/TamselStatRow.h"

#include <QResizeEvent>

#include <algorithm>

namespace pelmora {

TamselStatRow::TamselStatRow(const std::vector<QWidget*>& tiles, int spacing, QWidget* parent)
    : QWidget(parent), spacing_(spacing) {
  for (QWidget* tile : tiles) {
    if (tile == nullptr) continue;
    tile->setParent(this);
    tile->show();
    tiles_.push_back(tile);
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Height-for-width makes a parent layout ask heightForWidth, so the row can grow taller when its
  // tiles wrap.
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

// The widest tile's natural width: every tile gets at least that, so none cuts its value.
int TamselStatRow::tileWidth() const {
  int widest = 0;
  for (const QWidget* tile : tiles_) widest = std::max(widest, tile->sizeHint().width());
  return widest;
}

int TamselStatRow::lineHeight() const {
  int tallest = 0;
  for (const QWidget* tile : tiles_) tallest = std::max(tallest, tile->sizeHint().height());
  return tallest;
}

int TamselStatRow::columnsFor(int width) const {
  if (tiles_.empty()) return 1;
  const int tile = std::max(1, tileWidth());
  // n tiles need n*tile+(n-1)*spacing, hence this division: width 500, tile 150, spacing 12 gives
  // 512/162 = 3 columns.
  const int fit = (width + spacing_) / (tile + spacing_);
  // The clamp gives a too-narrow row one column and never allows more columns than there are
  // tiles.
  return std::clamp(fit, 1, static_cast<int>(tiles_.size()));
}

int TamselStatRow::heightForWidth(int width) const {
  if (tiles_.empty()) return 0;
  const int columns = columnsFor(width);
  // Ceiling division: 5 tiles in 3 columns take 2 lines.
  const int lines = (static_cast<int>(tiles_.size()) + columns - 1) / columns;
  return lines * lineHeight() + (lines - 1) * spacing_;
}

QSize TamselStatRow::sizeHint() const {
  const int count = static_cast<int>(tiles_.size());
  const int width = count * tileWidth() + std::max(0, count - 1) * spacing_;
  return {width, tiles_.empty() ? 0 : lineHeight()};
}

QSize TamselStatRow::minimumSizeHint() const { return {tileWidth(), tiles_.empty() ? 0 : lineHeight()}; }

void TamselStatRow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void TamselStatRow::place() {
  if (tiles_.empty()) return;
  const int columns = columnsFor(width());
  // Cells share the whole width, so they may be wider than the natural width: 500 wide, 3 columns,
  // spacing 12 gives (500-24)/3 = 158.
  const int tile = std::max(0, (width() - (columns - 1) * spacing_) / columns);
  const int line = lineHeight();
  for (std::size_t i = 0; i < tiles_.size(); ++i) {
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    tiles_[i]->setGeometry(column * (tile + spacing_), row * (line + spacing_), tile, line);
  }
}

}  // namespace pelmora
