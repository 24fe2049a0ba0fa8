#pragma once

#include <QWidget>

#include <functional>

namespace pelmora {

// A view that only paints: no mouse, no focus, a transparent background. Components use one to
// draw what must lie outside or above their own widget (a card's shadow, a list's border).
class TamselDecoration final : public QWidget {
  Q_OBJECT

 public:
  using Paint = std::function<void(QPainter& painter, const QRect& bounds)>;

  TamselDecoration(Paint paint, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Paint paint_;
};

}  // namespace pelmora
