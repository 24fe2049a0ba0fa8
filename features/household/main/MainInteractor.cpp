#include "features/household/main/MainInteractor.h"

#include "features/household/main/HouseholdMoveText.h"
#include "platform/async/Attempt.h"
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
                               std::shared_ptr<LocationServiceInterface> locationService,
                               std::shared_ptr<HouseholdScope> householdScope,
                               std::shared_ptr<FamilyServiceInterface> familyService)
    : PresentableInteractor(std::move(presenter)),
      crashDetectionService_(std::move(crashDetectionService)),
      sessionManager_(std::move(sessionManager)),
      locationService_(std::move(locationService)),
      householdScope_(std::move(householdScope)),
      familyService_(std::move(familyService)) {}

void MainInteractor::didBecomeActive() {
  locationService_->start();
  // The side menu reports its entries while it is attached, and the first tab opens then.
  if (auto router = this->router()) router->attachTabBar();
  // The tab opened above may already have taken the whole unit down again.
  if (!isActive()) return;
  activeScope().launch(openCrashAlerts());
  if (!householdScope_) return;
  // Built anew because the household changed under the last screens: these say so.
  if (auto move = householdScope_->takeMove()) presenter()->presentHouseholdNotice(householdMoveText(*move));
  activeScope().launch(followHousehold());
}

// Screens signed in anew (another account, say) start from no household; screens built anew for
// the household the member moved to keep naming it.
void MainInteractor::willResignActive() {
  locationService_->shutdown();
  if (householdScope_ && !movingOn_) householdScope_->reset();
}

// The member's household changed under the screens (removed, the household gone, joined another
// from elsewhere). A refused change is told by the page that sent it, which keeps what was typed;
// the screens move on with the first read that shows it, which is at the latest the list the page
// goes back to. They are never filled with another household's records in place.
Task<void> MainInteractor::followHousehold() {
  auto moves = householdScope_->state().collect([this](HouseholdScope::State state) {
    if (state != HouseholdScope::State::Moved || movingOn_) return;
    movingOn_ = true;
    activeScope().launch(moveOn());
  });
  co_await std::move(moves);
}

// A refused read tells only that the member is elsewhere: where, and with whom, is asked first
// (the answer reaches the scope), so that the new screens say what happened. Unanswered, they
// still move on and say less.
Task<void> MainInteractor::moveOn() {
  if (familyService_) (co_await attempt(familyService_->family())).ignoreFailure();
  householdScope_->moveOn();
  forward(&MainListener::didChangeHousehold, *this);
}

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

void MainInteractor::didChangeHousehold(HomeInteractable&) {
  movingOn_ = true;
  forward(&MainListener::didChangeHousehold, *this);
}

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
