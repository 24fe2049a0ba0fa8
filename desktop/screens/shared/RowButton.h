#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace pelmora {

class TamselButton;

// A small destructive button laid on a list row: its trailing edge 12 px inside the row's, centred
// on the row's height, following the row as it resizes. The row owns it.
TamselButton* addRowButton(QWidget* row, const QString& title, std::function<void()> action);

}  // namespace pelmora
