#include "desktop/screens/shared/ScreenLayout.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/PinEdges.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FilledView.h"
#include "desktop/kit/TamselScroll.h"

#include <QVBoxLayout>

namespace pelmora {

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
  scroll->setRows({form});
  return view;
}

}  // namespace pelmora
