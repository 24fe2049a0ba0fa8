/*
 * Declares the invite page's presenter. It builds the shareable link from linkBase_ and the
 * invite's code, keeps the last rendered model in viewModel_, and relays view taps to its
 * listener.
 */
#pragma once

#include "features/household/invite/FamilyInviteContracts.h"
#include "ribs/Interactor.h"

#include <string>

namespace pelmora {

class FamilyInvitePresenter final : public Presenter<FamilyInviteViewable, FamilyInvitePresentableListener>,
                                    public FamilyInvitePresentable,
                                    public FamilyInviteViewDelegate {
 public:
  // Where the service's join page lives; the code follows as one path segment.
  static constexpr const char* kDefaultLinkBase = "https://pelmora.app/join/";
  static constexpr const char* kExpiresLabel = "Expires in 7 days";

  // linkBase must end with its separator, because present appends the encoded code directly: base
  // "b/" and code "AB" give "b/AB".
  explicit FamilyInvitePresenter(std::shared_ptr<FamilyInviteViewable> view, std::string linkBase = kDefaultLinkBase);

  void presentLoading() override;
  void present(const FamilyInvite& invite) override;
  void presentError(const std::string& message) override;

  void didAppear() override {}
  void willDisappear() override {}
  void didTapClose() override;
  void didTapRetry() override;

  // The model last handed to the view.
  const FamilyInviteViewModel& viewModel() const { return viewModel_; }

 private:
  void render(FamilyInviteViewModel next);

  std::string linkBase_;
  FamilyInviteViewModel viewModel_;
};

}  // namespace pelmora
