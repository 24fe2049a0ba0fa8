#pragma once

#include <QWidget>

#include <vector>

namespace pelmora {

// A tab screen: the navigation bar across the top of `root`, the scrolling column under it down to
// the bottom. The bar lies above the column.
void installTabChrome(QWidget* root, QWidget* navBar, QWidget* scroll);

// The widest a modal form's body grows, margins included.
inline constexpr int kModalFormWidth = 640;

// A modal form's body: a panel with the rows stacked down from its top-left corner, 24 px inside,
// 16 px apart. Rows span the width less the margins; kit buttons keep their own width at the leading
// edge. In a window wider than kModalFormWidth the body keeps that width, centred. Spare height
// stays below the last row; a form taller than its room scrolls.
QWidget* modalForm(const std::vector<QWidget*>& rows);

}  // namespace pelmora
