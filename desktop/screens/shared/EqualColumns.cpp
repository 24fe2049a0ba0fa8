#include "desktop/screens/shared/EqualColumns.h"

#include <QHBoxLayout>

namespace pelmora {

EqualColumns::EqualColumns(const std::vector<QWidget*>& views, int spacing, QWidget* parent) : QWidget(parent) {
  if (views.empty()) return;
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(spacing);
  for (QWidget* view : views) {
    // Equal stretch only gives equal widths when no natural width pulls a column wider.
    QSizePolicy policy = view->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    view->setSizePolicy(policy);
    row->addWidget(view, 1);
  }
}

}  // namespace pelmora
