#pragma once

#include "features/household/join/HouseholdContents.h"
#include "features/household/join/JoinFamilyContracts.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <memory>
#include <optional>
#include <string>

namespace pelmora {

// Sends a typed invitation code and reports a successful join to the household page. The code is
// checked first; a join with a good code that would delete the user's own household with its data
// is asked about before it is made.
class JoinFamilyInteractor final : public PresentableInteractor<JoinFamilyPresentable, JoinFamilyListener>,
                                   public JoinFamilyInteractable,
                                   public JoinFamilyPresentableListener {
 public:
  static constexpr const char* kJoinFailedText = "That invite code didn't work.";
  static constexpr const char* kCheckFailedText = "Couldn't check your household. Please try again.";

  JoinFamilyInteractor(std::shared_ptr<JoinFamilyPresentable> presenter,
                       std::shared_ptr<FamilyServiceInterface> familyService,
                       std::shared_ptr<HouseholdContentsInterface> contents,
                       std::optional<RefusedInvite> refused = std::nullopt);

  std::shared_ptr<JoinFamilyRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<JoinFamilyRouting> router) override { router_ = std::move(router); }

  void submit(const std::string& code) override;
  void cancel() override;
  void confirmJoin() override;
  void declineJoin() override;

 protected:
  void didBecomeActive() override;

 private:
  Task<void> checkThenJoin(std::string code);
  Task<void> runJoin(std::string code);

  std::shared_ptr<FamilyServiceInterface> familyService_;
  std::shared_ptr<HouseholdContentsInterface> contents_;
  // The code refused elsewhere that opened the page, and why.
  std::optional<RefusedInvite> refused_;
  std::weak_ptr<JoinFamilyRouting> router_;
  // One join at a time: a second submit while one runs would join twice.
  bool joining_ = false;
  // The code waiting for the answer to the discard question.
  std::optional<std::string> askedCode_;
};

}  // namespace pelmora
