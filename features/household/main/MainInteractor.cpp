#include "features/household/main/MainInteractor.h"

#include "services/values/UnicodeWhitespace.h"

#include <algorithm>
#include <cctype>

namespace pelmora {
namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

MainInteractor::MainInteractor(std::shared_ptr<MainPresentable> presenter,
                               std::shared_ptr<CrashDetectionServiceInterface> crashDetectionService,
                               std::shared_ptr<SessionManagerInterface> sessionManager,
                               std::shared_ptr<LocationServiceInterface> locationService)
    : PresentableInteractor(std::move(presenter)),
      crashDetectionService_(std::move(crashDetectionService)),
      sessionManager_(std::move(sessionManager)),
      locationService_(std::move(locationService)) {}

void MainInteractor::didBecomeActive() {
  locationService_->start();
  // The side menu reports its entries while it is attached, and the first tab opens then.
  if (auto router = this->router()) router->attachTabBar();
  // The tab opened above may already have taken the whole unit down again.
  if (!isActive()) return;
  activeScope().launch(openCrashAlerts());
}

void MainInteractor::willResignActive() { locationService_->shutdown(); }

Task<void> MainInteractor::openCrashAlerts() {
  auto alerts = crashDetectionService_->crashEvents().collect([this](const CrashEvent&) {
    if (auto router = this->router()) router->routeToCrash();
  });
  co_await std::move(alerts);
}

void MainInteractor::select(const std::string& id) {
  auto router = this->router();
  if (currentTab_ == id) {
    if (router) router->popCurrentContentToRoot();
    return;
  }
  if (!router) return;
  if (id == "home") {
    router->routeToHome();
  } else if (id == "calendar") {
    router->routeToCalendar();
  } else if (id == "groceries") {
    router->routeToGroceries();
  } else if (id == "budget") {
    router->routeToBudget();
  } else {
    return;
  }
  currentTab_ = id;
  router->highlightMenu(id);
}

void MainInteractor::didSelectMenuItem(const std::string& itemId) { select(itemId); }

void MainInteractor::didLoadMenuItems(const std::vector<std::string>& itemIds) {
  menuItemIds_ = itemIds;
  if (currentTab_ || itemIds.empty()) return;
  select(itemIds.front());
}

Task<void> MainInteractor::showHome() {
  select("home");
  co_return;
}

Task<void> MainInteractor::showBudget() {
  select("budget");
  co_return;
}

void MainInteractor::chooseTab(std::size_t position) {
  if (position < menuItemIds_.size()) select(menuItemIds_[position]);
}

Task<void> MainInteractor::showDefault() {
  if (!currentTab_) select("home");
  co_return;
}

void MainInteractor::didRequestLogout(HomeInteractable&) { forward(&MainListener::didLogout, *this); }

void MainInteractor::didRequestDeleteAccount(HomeInteractable&, std::weak_ptr<AccountDeletionReply> reply) {
  forward(&MainListener::didDeleteAccount, *this, std::move(reply));
}

void MainInteractor::didChangeHousehold(HomeInteractable&) { forward(&MainListener::didChangeHousehold, *this); }

void MainInteractor::didResolveCrash(CrashInteractable&) {
  if (auto router = this->router()) router->routeAwayFromCrash();
}

void MainInteractor::tripleShake() {
  auto session = sessionManager_->currentSession();
  if (!session) return;
  const std::string email = lowerCase(trimWhitespace(session->email));
  if (email == kDeveloperEmail || endsWith(email, std::string("@") + kDemoEmailDomain)) {
    crashDetectionService_->simulateCrash();
  }
}

}  // namespace pelmora
