#pragma once

#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/TamselAccessible.h"

#include <QPixmap>
#include <QWidget>

namespace pelmora {

// An image view for one named symbol. It renders at the screen's pixel density and keeps its
// natural size at the symbol's square; an unknown name shows nothing and takes no room. Owners
// that want the image described give it an accessible name.
class SymbolView final : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  SymbolView(const QString& symbol, const SymbolStyle& style, QWidget* parent = nullptr);

  const QString& symbol() const { return symbol_; }
  const SymbolStyle& style() const { return style_; }
  bool isEmpty() const { return !SymbolImages::contains(symbol_); }

  void setTint(const QColor& tint);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
  QString accessibleLabel() const override { return {}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString symbol_;
  SymbolStyle style_;
  QPixmap cache_;
};

}  // namespace pelmora
