#include "desktop/screens/shared/ScreenLayout.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/kit/TamselScroll.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace pelmora {

namespace {

// `content` no wider than `width`, centred in whatever room it is given.
QWidget* centredColumn(QWidget* content, int width) {
  auto* column = new FilledView(Tamsel::panel());
  auto* line = new QHBoxLayout(column);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(0);
  content->setMaximumWidth(width);
  line->addStretch(1);
  line->addWidget(content, 1000);
  line->addStretch(1);
  return column;
}

}  // namespace

void installTabChrome(QWidget* root, QWidget* navBar, QWidget* scroll) {
  if (root == nullptr || navBar == nullptr || scroll == nullptr) return;
  auto* column = new QVBoxLayout(root);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(navBar);
  column->addWidget(scroll, 1);
  navBar->raise();
}

QWidget* modalForm(const std::vector<QWidget*>& rows) {
  auto* form = new FilledView(Tamsel::panel());
  auto* stack = new QVBoxLayout(form);
  stack->setContentsMargins(24, 24, 24, 0);
  stack->setSpacing(16);
  for (QWidget* row : rows) {
    if (row == nullptr) continue;
    if (qobject_cast<TamselButton*>(row) != nullptr) {
      stack->addWidget(row, 0, Qt::AlignLeft);
    } else {
      stack->addWidget(row);
    }
  }
  stack->addStretch(1);
  // A form taller than the window (New transaction at the smallest window) scrolls rather than
  // squeezing its rows over one another.
  auto* view = new FilledView(Tamsel::panel());
  auto* scroll = new TamselScroll(0, 0);
  scroll->setParent(view);
  pinEdges(scroll, view, 0);
  // In a wide window the rows keep a width that reads comfortably, centred, rather than running
  // across the whole window.
  scroll->setRows({centredColumn(form, kModalFormWidth)});
  return view;
}

}  // namespace pelmora
