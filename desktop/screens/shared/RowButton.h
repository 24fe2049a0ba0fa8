#pragma once

#include "desktop/kit/TamselList.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace pelmora {

class TamselButton;

// A small destructive button laid on a list row: its trailing edge 12 px inside the row's, centred
// on the row's height, following the row as it resizes. The row owns it.
TamselButton* addRowButton(QWidget* row, const QString& title, std::function<void()> action);

// One entry of a list whose rows may carry such a button: a title over a subtitle, the names that
// find the row and its button, and the button's action (none: the row shows no button).
struct ButtonRow {
  QString title;
  QString subtitle;
  QString name;
  QString buttonName;
  std::function<void()> action;
};

// A list of such rows, described on demand: only the rows in view are asked for theirs.
TamselList::Source buttonRows(int count, const QString& buttonTitle, std::function<ButtonRow(int index)> rowAt);

}  // namespace pelmora
