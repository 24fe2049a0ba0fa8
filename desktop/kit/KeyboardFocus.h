#pragma once

class QWidget;

namespace pelmora::KeyboardFocus {

// A key other than Tab that moves the keyboard (an arrow between rows, tabs or a row's parts) moves
// it as Tab does: the window's controls show their focus rings from then on, until the next click.
void showRingsIn(QWidget* widget);

// Gives `control` the keyboard as a key does (see showRingsIn); nothing for no control.
void moveTo(QWidget* control);

}  // namespace pelmora::KeyboardFocus
