#include "desktop/screens/home/SettingsViewHolder.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAlert.h"
#include "desktop/screens/shared/FocusReturn.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shared/FullWidthRow.h"
#include "desktop/screens/home/HouseholdViewHolder.h"
#include "desktop/screens/home/ManagePlacesViewHolder.h"
#include "desktop/screens/shared/ScreenLayout.h"

#include <QVBoxLayout>

namespace pelmora {
namespace {

QWidget* pageButton(const QString& title, TamselButtonVariant variant, std::function<void()> action) {
  auto* button = new TamselButton(title, variant, TamselSize::large, true, std::move(action));
  button->setObjectName("settings." + QString(title).remove(' ').toLower());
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

    std::weak_ptr<SettingsViewHolder> weak = self;
    QWidget* page = modalForm({
        account,
        pageButton("Household", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapHousehold(); })),
        pageButton("Places", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapPlaces(); })),
        pageButton("Sign out", TamselButtonVariant::secondary,
                   delegateAction(self, [](SettingsViewDelegate& d) { d.didTapSignOut(); })),
        pageButton("Delete account", TamselButtonVariant::destructive,
                   [weak] {
                     if (auto live = weak.lock()) live->confirmDelete();
                   }),
    });
    page->setObjectName("settings");
    return page;
  });
}

QWidget* SettingsViewHolder::makeNSView() {
  QWidget* view = content();
  modal_.setHost(view);
  postDidAppear(shared_from_this());
  return view;
}

void SettingsViewHolder::renderSettings(const SettingsViewModel& viewModel) {
  email_ = QString::fromStdString(viewModel.email);
  if (emailLabel_) emailLabel_->setText(email_);
}

// Asked again on every click, also after a confirmed deletion: a failed one leaves the user here
// with no other way to try again, and the root ignores a second request while one runs.
void SettingsViewHolder::confirmDelete() {
  if (question_ || !delegate()) return;
  QWidget* window = content_.peek() != nullptr ? content_.peek()->window() : nullptr;
  auto* box = new TamselAlert(TamselAlertStyle::critical, "Delete your account?",
                              "This permanently deletes your account and data.", window);
  box->setObjectName("settings.deleteQuestion");
  box->setWindowTitle("Delete your account?");
  TamselButton* remove = box->addButton("Delete", TamselButtonVariant::destructive);
  box->setCancelButton(box->addButton("Cancel"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  std::weak_ptr<SettingsViewHolder> weak = shared_from_this();
  QObject::connect(box, &QDialog::finished, box, [weak, box, remove](int) {
    auto live = weak.lock();
    if (!live || box->clickedButton() != remove) return;
    live->delegate_.forward(&SettingsViewDelegate::didConfirmDeleteAccount);
  });
  question_ = box;
  // Shown without a nested event loop: the answer arrives through `finished`.
  FocusReturn::openQuestion(box);
}

void SettingsViewHolder::showHousehold(std::shared_ptr<HouseholdViewControllable> child) {
  auto household = childHolder<HouseholdViewHolder>(child);
  if (!household) return;
  QWidget* view = household->makeNSView();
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
