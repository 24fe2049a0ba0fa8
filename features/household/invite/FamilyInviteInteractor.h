/*
 * Declares the invite page's interactor. The presenter's close and retry taps reach it through
 * FamilyInvitePresentableListener. It holds the household service and a weak link to its router.
 */
#pragma once

#include "features/household/invite/FamilyInviteContracts.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <memory>

namespace pelmora {

// Creates a new invitation on every activation and every retry.
class FamilyInviteInteractor final : public PresentableInteractor<FamilyInvitePresentable, FamilyInviteListener>,
                                     public FamilyInviteInteractable,
                                     public FamilyInvitePresentableListener {
 public:
  static constexpr const char* kCreateFailedText = "Couldn't create an invite.";

  FamilyInviteInteractor(std::shared_ptr<FamilyInvitePresentable> presenter,
                         std::shared_ptr<FamilyServiceInterface> familyService);

  std::shared_ptr<FamilyInviteRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<FamilyInviteRouting> router) override { router_ = std::move(router); }

  void close() override;
  void retry() override;

 protected:
  void didBecomeActive() override;

 private:
  void createInvite();
  Task<void> runCreateInvite();

  std::shared_ptr<FamilyServiceInterface> familyService_;
  // Held weakly, so router() returns null once the router that owns this interactor is gone.
  std::weak_ptr<FamilyInviteRouting> router_;
};

}  // namespace pelmora
