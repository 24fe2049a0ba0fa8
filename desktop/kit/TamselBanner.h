#pragma once

#include "desktop/kit/TamselAccessible.h"

#include <QColor>
#include <QWidget>

namespace pelmora {

class SymbolView;
class TamselLabel;

// A tinted message box with a status symbol; it grows taller as its text wraps. It is an alert to
// assistive technology, so a screen reader speaks it each time it is shown.
class TamselBanner : public QWidget, public TamselAccessible {
  Q_OBJECT

 public:
  enum class Status { good, warning, danger, info };

  TamselBanner(Status status, const QString& text, QWidget* parent = nullptr);

  Status status() const { return status_; }
  static const QColor& statusColor(Status status);
  static QString statusSymbol(Status status);
  SymbolView* symbolView() const { return symbol_; }
  TamselLabel* textView() const { return text_; }

  QAccessible::Role accessibleRole() const override { return kAnnouncedRole; }
  QString accessibleLabel() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  Status status_;
  SymbolView* symbol_;
  TamselLabel* text_;
};

}  // namespace pelmora
