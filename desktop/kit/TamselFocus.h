#pragma once

#include <QRectF>

class QKeyEvent;
class QPainter;
class QWidget;

namespace pelmora::TamselFocus {

// Makes a drawn control a Tab stop. Clicks do not take focus, so clicking a button or a toggle
// never pulls the keyboard away from the field being typed in.
void makeTabStop(QWidget* control);

// Whether a Tab stop shows its ring: while it has the focus, when that focus came from the
// keyboard (Tab, a shortcut) or from the program, not when the window merely handed its first
// focus to it on opening. Coming back to the window keeps what it showed before.
bool showsRing(const QWidget& control);

// The keys that act like a click. Auto-repeats of a held key are not a new press.
bool isSpace(const QKeyEvent* event);
bool isReturn(const QKeyEvent* event);
// The step an arrow key takes through a row of choices: -1 for left and up, 1 for right and down,
// 0 for any other key (or an arrow with modifiers).
int arrowStep(const QKeyEvent* event);

// The kit's focus ring: a 2 px band in the accent colour along the inside of `rect`, following
// its corner radius, and 1 px of white inside that so the ring also reads on the blue faces.
// Drawn inside the control: a widget cannot paint outside its own bounds.
void paintRing(QPainter& painter, const QRectF& rect, qreal radius);

// Draws the ring when the widget shows it (see showsRing).
void paintRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

} // namespace pelmora::TamselFocus
