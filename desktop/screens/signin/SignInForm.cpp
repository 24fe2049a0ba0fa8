/*
 * Builds the shared sign-in form: one TamselField per spec in the given order, a hidden error line
 * and a submit button, stacked in a column centred between stretches on a panel-coloured
 * background. The button and Return in a field both lead to submit, which calls the subclass's
 * submitted; render changes only the button's busy state and title and the error line.
 */
#include "desktop/screens/signin/SignInForm.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"

#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

namespace pelmora {

SignInForm::SignInForm(const QString& name, const QString& heading, const std::vector<FieldSpec>& fields,
                       QString idleTitle, QString loadingTitle, QWidget* parent)
    : QWidget(parent),
      // The keyboard stays in the field that submitted: a reader hears the error as it appears.
      error_(TamselLabel::announced("", TamselFont::system(13), Tamsel::danger(), Qt::AlignLeft, true, 320)),
      idleTitle_(std::move(idleTitle)),
      loadingTitle_(std::move(loadingTitle)) {
  setObjectName(name);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Tamsel::panel());
  setPalette(palette);

  QPointer<SignInForm> self(this);
  for (const FieldSpec& spec : fields) {
    auto* input = new TamselField(spec.placeholder, false, spec.password);
    // The form's name joined to the field's, e.g. "login" and "email" give "login.email".
    input->field()->setObjectName(name + "." + spec.name);
    // The form shows no caption over its fields: the placeholder is what names each one.
    input->field()->setAccessibleName(spec.placeholder);
    connect(input->field(), &QLineEdit::returnPressed, this, [self] {
      // Return does nothing while the button is busy, so no second request goes out while one is
      // loading.
      if (self && !self->submit_->isBusy()) self->submit();
    });
    fields_.push_back(input);
  }
  error_->setObjectName(name + ".error");
  error_->hide();

  auto* title = new TamselLabel(heading, TamselFont::system(27, QFont::Bold), Tamsel::ink());
  title->setObjectName(name + ".heading");
  submit_ = new TamselButton(idleTitle_, TamselButtonVariant::primary, TamselSize::large, true, [self] {
    if (self) self->submit();
  });
  submit_->setObjectName(name + ".submit");

  auto* column = new QWidget(this);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(12);
  stack->addWidget(title, 0, Qt::AlignLeft);
  // The heading's gap is 20: 12 of layout spacing plus the 8 added here.
  stack->addSpacing(20 - 12);
  for (TamselField* input : fields_) stack->addWidget(input);
  stack->addWidget(error_);
  stack->addWidget(submit_);

  auto* screen = new QVBoxLayout(this);
  screen->setContentsMargins(40, 0, 40, 0);
  screen->addStretch(1);
  screen->addWidget(column);
  screen->addStretch(1);
}

void SignInForm::render(bool isLoading, const std::optional<std::string>& error) {
  // Busy, not disabled: the button may have the keyboard, which then stays on it.
  submit_->setBusy(isLoading);
  submit_->setTitle(isLoading ? loadingTitle_ : idleTitle_);
  // No error, or an empty one, gives empty text and hides the line.
  const QString text = error ? QString::fromStdString(*error) : QString();
  error_->setText(text);
  error_->setVisible(!text.isEmpty());
}

// The field must not be null.
std::string SignInForm::typed(const TamselField* field) { return field->field()->text().toStdString(); }

void SignInForm::submit() { submitted(); }

}  // namespace pelmora
