/*
 * Builds the account page and keeps its email label and delete button, so each render of the view
 * model updates them in place. A render that comes before the page exists is kept in `email_` and
 * `deleting_` and applied when the page is built. Button actions reach the delegate, and the
 * delete button holds only a weak reference to the holder, so a click once the holder is gone does
 * nothing. Deleting opens one destructive question at a time, and only a confirmed answer reaches
 * the delegate. The household and places pages are presented as modals over this page.
 */
#include "desktop/screens/home/SettingsViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/screens/shared/DestructiveQuestion.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/ManagePlacesViewHolder.h"
#include "desktop/screens/shared/ScreenLayout.h"

#include <QTimer>
#include <QVBoxLayout>

namespace pelmora {
namespace {

const QString kDeleteTitle = QStringLiteral("Delete account");
const QString kDeletingTitle = QStringLiteral("Deleting account\u2026");

QWidget* pageButton(const QString& title, TamselButtonVariant variant, std::function<void()> action,
                    TamselButton** made = nullptr) {
  auto* button = new TamselButton(title, variant, TamselSize::large, true, std::move(action));
  // The name is the title without spaces, lower-cased: "Sign out" gives "settings.signout",
  // "Delete account" gives "settings.deleteaccount".
  button->setObjectName("settings." + QString(title).remove(' ').toLower());
  // Set to the button itself, not to the row that wraps it, so the caller can retitle it later.
  if (made != nullptr) *made = button;
  return fullWidthRow(button);
}

}  // namespace

SettingsViewHolder::~SettingsViewHolder() { releaseLater(question_.data()); }

QWidget* SettingsViewHolder::content() {
  return content_.get([this] {
    auto self = shared_from_this();
    auto* account = new QWidget();
    auto* lines = new QVBoxLayout(account);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    lines->addWidget(TamselLabel::caption("Signed in as"));
    auto* email = new TamselLabel(email_, TamselFont::system(15, QFont::Medium), Tamsel::ink());
    email->setObjectName("settings.email");
    emailLabel_ = email;
    lines->addWidget(email);

    // Only a weak reference is held here, so a click after the holder has gone does nothing.
    std::weak_ptr<SettingsViewHolder> weak = self;
    TamselButton* remove = nullptr;
    QWidget* page = modalForm({
        error_.label(),
        account,
        pageButton("Household", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapHousehold(); })),
        pageButton("Places", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapPlaces(); })),
        pageButton("Sign out", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapSignOut(); })),
        pageButton(
            kDeleteTitle, TamselButtonVariant::destructive,
            [weak] {
              if (auto live = weak.lock()) live->confirmDelete();
            },
            &remove),
    });
    deleteButton_ = remove;
    // A render that ran before the page was built has already set `deleting_`, so the new button
    // starts with the matching title.
    if (deleting_) remove->setTitle(kDeletingTitle);
    page->setObjectName("settings");
    return page;
  });
}

QWidget* SettingsViewHolder::makeNSView() {
  QWidget* view = content();
  // The presenter needs this page as its host before `showHousehold` or `showPlaces` can present
  // over it.
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

void SettingsViewHolder::tellArrival(const QString& title) {
  // `peek` only looks for a page that exists; with none there is nothing to announce.
  QWidget* page = content_.peek();
  if (page == nullptr) return;
  // After this turn: the page is shown by then, and the address rendered.
  std::weak_ptr<SettingsViewHolder> weak = shared_from_this();
  // With `page` as the timer's context, the call is dropped if the page is destroyed first.
  QTimer::singleShot(0, page, [weak, title] {
    auto live = weak.lock();
    QWidget* shown = live ? live->content_.peek() : nullptr;
    // Nothing is spoken when the holder has gone or the page is no longer shown.
    if (shown == nullptr || !shown->isVisible()) return;
    // With no email yet, only the title is spoken.
    TamselLabel::speak(shown, live->email_.isEmpty() ? title : title + ". Signed in as " + live->email_);
  });
}

void SettingsViewHolder::renderSettings(const SettingsViewModel& viewModel) {
  // Kept so that a page built later, and `tellArrival`, use the latest address.
  email_ = QString::fromStdString(viewModel.email);
  if (emailLabel_) emailLabel_->setText(email_);
  deleting_ = viewModel.isDeleting;
  // Besides the title, `deleting_` is what makes `confirmDelete` ignore clicks while a deletion
  // runs.
  if (deleteButton_) deleteButton_->setTitle(deleting_ ? kDeletingTitle : kDeleteTitle);
  error_.render(viewModel.errorMessage);
}

// Asked again on every click once a deletion has failed: the user stays here with no other way to
// try again. While one is under way a click does nothing.
void SettingsViewHolder::confirmDelete() {
  // `question_` is a QPointer: `askDestructive` deletes the alert on close, which nulls it, so the
  // next click can ask again. With no delegate, no question is asked.
  if (question_ || deleting_ || !delegate()) return;
  // With no page yet, the alert gets no anchor window.
  QWidget* window = content_.peek() != nullptr ? content_.peek()->window() : nullptr;
  std::weak_ptr<SettingsViewHolder> weak = shared_from_this();
  question_ = askDestructive(window,
                             {.style = TamselAlertStyle::critical,
                              .title = "Delete your account?",
                              .text = "This permanently deletes your account and data.",
                              .action = "Delete",
                              .objectName = "settings.deleteQuestion",
                              .windowTitle = "Delete your account?"},
                             [weak](bool confirmed) {
                               auto live = weak.lock();
                               // A cancel, or a holder already gone, ends here with nothing
                               // forwarded.
                               if (!live || !confirmed) return;
                               live->delegate_.forward(&SettingsViewDelegate::didConfirmDeleteAccount);
                             });
}

void SettingsViewHolder::showHousehold(std::shared_ptr<HouseholdViewControllable> child) {
  auto household = childHolder<HouseholdViewHolder>(child);
  // When `childHolder` yields no HouseholdViewHolder, nothing is presented.
  if (!household) return;
  QWidget* view = household->makeNSView();
  // The modal's "Cancel" only tells the child's delegate `didTapBack`; the modal closes when
  // `hideHousehold` is called.
  modal_.present(view, "Household", "Cancel",
                 delegateAction(household, [](HouseholdViewDelegate& d) { d.didTapBack(); }), nullptr);
}

void SettingsViewHolder::showPlaces(std::shared_ptr<ManagePlacesViewControllable> child) {
  auto places = childHolder<ManagePlacesViewHolder>(child);
  if (!places) return;
  QWidget* view = places->makeNSView();
  modal_.present(view, "Places", "Cancel", delegateAction(places, [](ManagePlacesViewDelegate& d) { d.didTapBack(); }),
                 nullptr);
}

}  // namespace pelmora
