#pragma once

#include <QWidget>

#include <vector>

namespace pelmora {

// Stat tiles side by side, equally wide, `spacing` apart. A tile is never narrower than its whole
// value: when the row cannot give every tile that much, the tiles wrap onto more rows (as many
// columns as fit, the last row left-aligned), and the row grows taller instead of cutting a figure.
class TamselStatRow final : public QWidget {
  Q_OBJECT

 public:
  TamselStatRow(const std::vector<QWidget*>& tiles, int spacing, QWidget* parent = nullptr);

  // How many tiles share one line at this width: at least one.
  int columnsFor(int width) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int tileWidth() const;
  int lineHeight() const;
  void place();

  std::vector<QWidget*> tiles_;
  int spacing_;
};

}  // namespace pelmora
