#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace pelmora {

class TamselScroll;

// Keeps the keyboard where the user left it while a screen changes under it.
namespace TamselFocusKeeping {

// Replaces `scroll`'s rows as TamselScroll::setRows does, for a screen that makes its rows anew on
// every render. Left to itself, the row holding the keyboard would go and Qt would hand the keyboard
// to the next control, which a screen reader speaks for nothing. Instead:
// - a row holding the keyboard that the new rows show unchanged (the same texts for a reader) stays
//   itself in the column, in the new row's place, and its new copy is let go unshown: nothing is
//   spoken;
// - one whose texts changed hands the keyboard to its counterpart in the new rows, the widget of the
//   same object name at the same place among its namesakes: a reader speaks the new texts.
// With no counterpart, the rows are replaced as setRows does.
void setRows(TamselScroll& scroll, std::vector<QWidget*> rows);

// What a reader hears of `widget` and everything inside it, in order: a row that reads the same
// is the same to a reader.
QString readingOf(const QWidget& widget);

}  // namespace TamselFocusKeeping

}  // namespace pelmora
