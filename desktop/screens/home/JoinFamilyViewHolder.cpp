/*
 * Holds the join page for an invite code and sends the user's choices to a weakly held delegate.
 * content() builds the code field and the error label once; renders and fillCode store their
 * values, and showError and showFilledCode apply them whenever the widgets exist. A discard
 * question that differs from the last one rendered opens an alert through askDestructive, and its
 * answer is forwarded as confirm or decline. present() runs makeNSView and fills the modal's bar.
 */
#include "desktop/screens/home/JoinFamilyViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/DestructiveQuestion.h"
#include "desktop/screens/shared/ModalPresenter.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QLineEdit>

#include <utility>

namespace pelmora {

// Any open discard question is passed to releaseLater when the holder goes.
JoinFamilyViewHolder::~JoinFamilyViewHolder() { releaseLater(question_.data()); }

QWidget* JoinFamilyViewHolder::content() {
  return content_.get([this] {
    auto* field = new TamselFormField("Invite code", "Paste the code", QString());
    field->input()->field()->setObjectName("join.code");
    // Set only inside the builder, so codeField_ and error_ are null until content() first runs;
    // each reader below checks them.
    codeField_ = field;
    auto* error = TamselLabel::announced(QString(), TamselFont::system(13), Tamsel::danger(), Qt::AlignLeft, true, 320);
    error->setObjectName("join.error");
    error->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    error_ = error;
    QWidget* page = modalForm({field, error});
    page->setObjectName("join");
    // Applies an error or a filled code stored before the page existed.
    showError();
    showFilledCode();
    return page;
  });
}

QWidget* JoinFamilyViewHolder::makeNSView() {
  QWidget* view = content();
  postDidAppear(shared_from_this());
  return view;
}

void JoinFamilyViewHolder::present(const std::shared_ptr<JoinFamilyViewHolder>& join, ModalPresenter& modal,
                                   const QString& backTitle) {
  QWidget* view = join->makeNSView();
  // The button's action holds a strong pointer to the holder.
  auto* submit = new NavBarTextButton("Join", true, [join] {
    if (auto delegate = join->delegate()) delegate->didSubmitCode(join->typedCode());
  });
  modal.present(
      view, "Join a family", backTitle,
      [join] {
        if (auto delegate = join->delegate()) delegate->didTapCancel();
      },
      submit);
}

std::string JoinFamilyViewHolder::typedCode() const {
  // Before the page is built, the typed code is empty.
  if (!codeField_) return {};
  return codeField_->input()->field()->text().toStdString();
}

void JoinFamilyViewHolder::renderJoinFamily(const JoinFamilyViewModel& viewModel) {
  // Replaced on every render, so a render without an error hides an earlier one.
  errorMessage_ = viewModel.errorMessage;
  showError();
  // The same question again returns here. Sequence "X", "X", none, "X" asks twice: on the first
  // render and on the last.
  if (viewModel.discardQuestion == asked_) return;
  asked_ = viewModel.discardQuestion;
  if (asked_) ask(*asked_);
}

void JoinFamilyViewHolder::fillCode(const std::string& code) {
  // Stored first, so a code that arrives before content() is put in once the field exists.
  filledCode_ = code;
  showFilledCode();
}

// Selected, so the first key typed replaces it; the page gives its field the keyboard without
// touching the selection.
void JoinFamilyViewHolder::showFilledCode() {
  if (!codeField_ || !filledCode_) return;
  QLineEdit* field = codeField_->input()->field();
  // std::exchange empties filledCode_, so each code is written into the field only once.
  field->setText(QString::fromStdString(*std::exchange(filledCode_, std::nullopt)));
  field->selectAll();
}

// Shown without a nested event loop: the answer arrives through `finished`.
void JoinFamilyViewHolder::ask(const std::string& question) {
  // Only one alert at a time; asked_ has already been updated, so this question is not asked again
  // later.
  if (question_) return;
  // peek() builds nothing: with no page yet, the alert gets no window.
  QWidget* window = content_.peek() != nullptr ? content_.peek()->window() : nullptr;
  std::weak_ptr<JoinFamilyViewHolder> weak = shared_from_this();
  question_ = askDestructive(window,
                             {.style = TamselAlertStyle::critical,
                              .title = "Delete your household?",
                              .text = QString::fromStdString(question),
                              .action = "Delete and Join",
                              .objectName = "join.discardQuestion",
                              .windowTitle = "Delete your household?"},
                             [weak](bool joins) {
                               auto live = weak.lock();
                               if (!live) return;
                               // true gives didConfirmJoin and false gives didDeclineJoin.
                               live->delegate_.forward(joins ? &JoinFamilyViewDelegate::didConfirmJoin
                                                             : &JoinFamilyViewDelegate::didDeclineJoin);
                             });
}

void JoinFamilyViewHolder::showError() {
  if (!error_) return;
  error_->setText(QString::fromStdString(errorMessage_.value_or("")));
  // Visible whenever a message is present, even an empty one.
  error_->setVisible(errorMessage_.has_value());
}

}  // namespace pelmora
