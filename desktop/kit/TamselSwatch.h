#pragma once

#include <QColor>
#include <QWidget>

namespace pelmora {

class TamselLabel;

// A small rounded sample of a colour beside its name.
class TamselSwatch : public QWidget {
  Q_OBJECT

 public:
  TamselSwatch(const QString& name, const QColor& color, QWidget* parent = nullptr);

  const QColor& color() const { return color_; }
  TamselLabel* nameView() const { return name_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
  TamselLabel* name_;
};

}  // namespace pelmora
