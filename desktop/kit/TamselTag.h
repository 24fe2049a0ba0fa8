#pragma once

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFont.h"

#include <QColor>
#include <QWidget>

namespace pelmora {

// A pill of text in a colour on a light wash of the same colour.
class TamselTag : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  TamselTag(const QString& text, const QColor& color, QWidget* parent = nullptr);

  const QString& text() const { return text_; }
  const QColor& color() const { return color_; }
  static TamselTextFont tagFont();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

  QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
  QString accessibleLabel() const override { return text_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
  QColor color_;
};

}  // namespace pelmora
