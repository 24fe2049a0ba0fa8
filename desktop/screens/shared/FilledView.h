#pragma once

#include <QColor>
#include <QWidget>

namespace pelmora {

// A plain container that fills its whole rectangle with one colour before its children draw.
class FilledView : public QWidget {
  Q_OBJECT

 public:
  explicit FilledView(const QColor& fill, QWidget* parent = nullptr);

  const QColor& fill() const { return fill_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_;
};

}  // namespace pelmora
