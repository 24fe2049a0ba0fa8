#include "desktop/screens/shared/TamselFormField.h"

#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace pelmora {

TamselFormField::TamselFormField(const QString& label, const QString& placeholder, const QString& value,
                                 QWidget* parent)
    : QWidget(parent), input_(new TamselField(placeholder, false)) {
  input_->field()->setObjectName(label);
  // Named by its caption, as a screen reader should speak it; the placeholder only hints at a value.
  input_->field()->setAccessibleName(label);
  input_->field()->setAccessibleDescription(placeholder);
  if (!value.isEmpty()) input_->field()->setText(value);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(6);
  stack->addWidget(TamselLabel::caption(label), 0, Qt::AlignLeft);
  stack->addWidget(input_);
}

}  // namespace pelmora
