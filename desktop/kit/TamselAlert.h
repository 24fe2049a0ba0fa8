#pragma once

#include "desktop/kit/TamselButton.h"

#include <QDialog>

#include <vector>

class QHBoxLayout;

namespace pelmora {

class TamselLabel;

// What an alert is about, shown by the symbol beside its message.
enum class TamselAlertStyle { informational, warning, critical };

// The kit's alert: a short question or notice in a dialog over its parent window, drawn on the
// kit's surface with its type and buttons. Buttons are added in order of importance: the first is
// the default, answered by Return, and sits at the trailing end; each later one sits to the left
// of the one before. Escape, and closing the window, answer the cancel button (nothing when none
// is set). Return answers the focused button, or the default while no button has the focus; that
// answer wears the return mark. A question whose default destroys something (a destructive
// button) opens with the keyboard on the cancel button, so the mark shows there until the keyboard
// moves. Opened while the user is on the keyboard, the alert shows the ring on the button it
// focuses. It is window-modal: open() shows it and returns, and the answer arrives through
// finished() while the event loop runs on, never inside a nested one.
class TamselAlert : public QDialog {
  Q_OBJECT

 public:
  TamselAlert(TamselAlertStyle style, const QString& message, const QString& detail = {}, QWidget* parent = nullptr);
  ~TamselAlert() override;
  TamselAlert(const TamselAlert&) = delete;
  TamselAlert& operator=(const TamselAlert&) = delete;

  TamselButton* addButton(const QString& title, TamselButtonVariant variant = TamselButtonVariant::secondary);
  void setDefaultButton(TamselButton* button);
  void setCancelButton(TamselButton* button) { cancel_ = button; }
  TamselButton* defaultButton() const { return default_; }
  TamselButton* cancelButton() const { return cancel_; }
  // In the order they were added.
  const std::vector<TamselButton*>& buttons() const { return buttons_; }
  TamselButton* button(const QString& title) const;
  // The answer: the button pressed, or the cancel button after Escape or closing; null before.
  TamselButton* clickedButton() const { return clicked_; }

  TamselAlertStyle style() const { return style_; }
  QString text() const;
  QString informativeText() const;

  static constexpr int kWidth = 420;

 public slots:
  void reject() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void answer(TamselButton* button);
  // Puts the return mark on the button Return answers now.
  void markReturnAnswer();
  // The button the keyboard starts on.
  TamselButton* keyboardStart() const;
  void fitHeight();

  TamselAlertStyle style_;
  TamselLabel* message_;
  TamselLabel* detail_ = nullptr;
  QHBoxLayout* buttonRow_;
  QWidget* buttonBar_;
  std::vector<TamselButton*> buttons_;
  TamselButton* default_ = nullptr;
  TamselButton* cancel_ = nullptr;
  TamselButton* clicked_ = nullptr;
  QMetaObject::Connection followFocus_;
};

}  // namespace pelmora
