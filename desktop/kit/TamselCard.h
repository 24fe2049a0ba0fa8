#pragma once

#include "desktop/kit/TamselReadable.h"

#include <QPointer>
#include <QWidget>

namespace pelmora {

// The white rounded panel with a hairline border and a soft shadow below it, holding one content
// view inset by the padding. Its size follows its content.
// A widget cannot paint outside itself, so the shadow is a sibling drawn just beneath the card
// that follows its geometry, visibility and stacking; it paints a cached nine-slice image, so a
// card costs no blur when it repaints.
class TamselCard : public QWidget, public TamselReadable {
  Q_OBJECT

 public:
  static constexpr qreal kRadius = 6;
  static constexpr qreal kShadowBlur = 6;
  static constexpr qreal kShadowOffset = 2;

  TamselCard(int padding, QWidget* content, QWidget* parent = nullptr);
  ~TamselCard() override;
  TamselCard(const TamselCard&) = delete;
  TamselCard& operator=(const TamselCard&) = delete;

  QWidget* content() const { return content_; }
  // Makes the card a Tab stop a screen reader speaks as `heading`, then `value` (TamselReadable),
  // with the focus ring along its edge, inside the padding.
  void setReading(const QString& heading, const QString& value) { makeReadingStop(*this, heading, value); }
  // The sibling that draws the shadow; null while the card has no parent.
  QWidget* shadowView() const { return shadow_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void followParent();
  void placeShadow();

  QWidget* content_;
  QPointer<QWidget> shadow_;
};

}  // namespace pelmora
