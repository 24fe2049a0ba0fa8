#pragma once

#include "features/household/household/HouseholdContracts.h"
#include "platform/async/Attempt.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <memory>
#include <set>
#include <string>

namespace pelmora {

// Loads the household and sends the user's changes to it; leaving or joining another household
// is reported upward, where the whole signed-in part is rebuilt.
class HouseholdInteractor final : public PresentableInteractor<HouseholdPresentable, HouseholdListener>,
                                  public HouseholdInteractable,
                                  public HouseholdPresentableListener {
 public:
  static constexpr const char* kLoadFailedText = "Couldn't load your household.";
  static constexpr const char* kRenameFailedText = "Couldn't rename the household.";
  static constexpr const char* kRemoveFailedText = "Couldn't remove that member.";
  static constexpr const char* kLeaveFailedText = "Couldn't leave the household.";

  HouseholdInteractor(std::shared_ptr<HouseholdPresentable> presenter,
                      std::shared_ptr<FamilyServiceInterface> familyService);

  std::shared_ptr<HouseholdRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<HouseholdRouting> router) override { router_ = std::move(router); }

  void back() override;
  void invite() override;
  void join() override;
  void rename(const std::string& name) override;
  void removeMember(const std::string& userId) override;
  void leave() override;
  void retry() override;

  void didFinishInvite(FamilyInviteInteractable& interactor) override;
  void didJoinFamily(JoinFamilyInteractable& interactor) override;
  void didCancelJoin(JoinFamilyInteractable& interactor) override;

 protected:
  void didBecomeActive() override;

 private:
  void load();
  Task<void> runLoad();
  Task<void> runRename(std::string name);
  Task<void> runRemoveMember(std::string userId);
  Task<void> runLeave();
  // Shows the household a request gave back, or the request's failure.
  void showResult(const Attempt<Family>& family, const char* fallback);

  std::shared_ptr<FamilyServiceInterface> familyService_;
  std::weak_ptr<HouseholdRouting> router_;
  // At most one request per member and one leave at a time: a double click sends nothing twice.
  std::set<std::string> removing_;
  bool leaving_ = false;
};

}  // namespace pelmora
