#pragma once

#include <QWidget>

namespace pelmora {

// A one-pixel hairline as wide as its owner makes it.
class TamselDivider : public QWidget {
  Q_OBJECT

 public:
  explicit TamselDivider(QWidget* parent = nullptr);

  QSize sizeHint() const override { return QSize(0, 1); }
  QSize minimumSizeHint() const override { return QSize(0, 1); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace pelmora
