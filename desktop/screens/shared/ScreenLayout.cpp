#include "desktop/screens/shared/ScreenLayout.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FilledView.h"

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
  auto* view = new FilledView(Tamsel::panel());
  auto* stack = new QVBoxLayout(view);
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
  return view;
}

}  // namespace pelmora
