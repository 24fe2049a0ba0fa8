#pragma once

#include <QColor>
#include <QRectF>
#include <Qt>

#include <vector>

class QKeyEvent;
class QPainter;
class QWidget;

namespace pelmora::TamselFocus {

// Makes a drawn control a Tab stop. Clicks do not take focus, so clicking a button or a toggle
// never pulls the keyboard away from the field being typed in.
void makeTabStop(QWidget* control);

// Whether a Tab stop shows its ring: while it has the focus and the keyboard moved the focus last
// in its window (the window's keyboard-focus-change flag, which Tab sets and any mouse press in
// the window clears). The focus a window hands out on opening shows none; coming back keeps what
// it showed.
bool showsRing(const QWidget& control);

// A key other than Tab that moves the keyboard (an arrow between rows, tabs or a row's parts, a
// shortcut) moves it as Tab does: the window's controls show their rings from then on, until the
// next mouse press (see showsRing).
void showRingsIn(QWidget* widget);
// Whether the keyboard moved the focus last in `widget`'s window.
bool ringsShowIn(const QWidget& widget);

// Gives `control` the keyboard as such a key does: the rings show, and the control hears of a
// shortcut's focus, as Qt's own buttons give it between themselves. Nothing for no control.
void moveByKey(QWidget* control);

// For a control that takes focus by click (a text field): focus that arrives by mouse means the
// user is on the mouse again, so the window's rings stay hidden until the next Tab.
void noteFocusIn(QWidget& control, Qt::FocusReason reason);

// The Tab stops inside `scope` (itself excluded) that are shown and enabled, in reading order:
// the children of each widget taken top to bottom, then leading to trailing, each followed by
// what lies inside it. A widget that hands its focus to another is not a stop of its own.
std::vector<QWidget*> tabStops(QWidget* scope);

// For a widget that keeps Tab inside itself (a page laid over the window, the main screen): moves
// the keyboard to the next or previous stop of `scope` in reading order, wrapping at the ends, and
// answers true. When the control that had the keyboard is being hidden (Qt moves the focus on
// then too), `scope` keeps the keyboard itself, so the next Tab starts from its first stop.
// False when `scope` is hidden itself: the caller passes the move on.
bool moveInReadingOrder(QWidget* scope, bool next);

// The keys that act like a click. Auto-repeats of a held key are not a new press.
bool isSpace(const QKeyEvent* event);
bool isReturn(const QKeyEvent* event);
// The step an arrow key takes through a row of choices: -1 for left and up, 1 for right and down,
// 0 for any other key (or an arrow with modifiers).
int arrowStep(const QKeyEvent* event);

// The kit's focus ring: a 2 px band in the accent colour along the inside of `rect`, following
// its corner radius, and 1 px of white inside that. Two tones, one dark and one light, so whatever
// lies beside the ring one of them stands out from it. Drawn inside the control: a widget cannot
// paint outside its own bounds.
void paintRing(QPainter& painter, const QRectF& rect, qreal radius);
// The ring's tones, outer band first.
std::vector<QColor> ringColors();

// Draws the ring when the widget shows it (see showsRing).
void paintRingIfFocused(QPainter& painter, const QWidget& widget, const QRectF& rect, qreal radius);

}  // namespace pelmora::TamselFocus
