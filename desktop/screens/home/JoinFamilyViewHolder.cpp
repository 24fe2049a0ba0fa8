#include "desktop/screens/home/JoinFamilyViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QLineEdit>

namespace pelmora {

QWidget* JoinFamilyViewHolder::content() {
  return content_.get([this] {
    auto* field = new TamselFormField("Invite code", "Paste the code", QString());
    field->input()->field()->setObjectName("join.code");
    codeField_ = field;
    auto* error = TamselLabel::announced(QString(), TamselFont::system(13), Tamsel::danger(), Qt::AlignLeft, true, 320);
    error->setObjectName("join.error");
    error->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    error_ = error;
    QWidget* page = modalForm({field, error});
    page->setObjectName("join");
    showError();
    return page;
  });
}

QWidget* JoinFamilyViewHolder::makeNSView() {
  QWidget* view = content();
  postDidAppear(shared_from_this());
  return view;
}

std::string JoinFamilyViewHolder::typedCode() const {
  if (!codeField_) return {};
  return codeField_->input()->field()->text().toStdString();
}

void JoinFamilyViewHolder::renderJoinFamily(const JoinFamilyViewModel& viewModel) {
  errorMessage_ = viewModel.errorMessage;
  showError();
}

void JoinFamilyViewHolder::showError() {
  if (!error_) return;
  error_->setText(QString::fromStdString(errorMessage_.value_or("")));
  error_->setVisible(errorMessage_.has_value());
}

}  // namespace pelmora
