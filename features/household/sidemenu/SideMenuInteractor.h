#pragma once

#include "features/household/sidemenu/SideMenuContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Reports the entries and every choice; the highlight moves only when main calls highlight().
class SideMenuInteractor final : public PresentableInteractor<SideMenuPresentable, SideMenuListener>,
                                 public SideMenuInteractable,
                                 public SideMenuActionableItem,
                                 public SideMenuPresentableListener {
 public:
  explicit SideMenuInteractor(std::shared_ptr<SideMenuPresentable> presenter);

  // The four content tabs, in menu order.
  static const std::vector<MenuItem>& items();

  std::shared_ptr<SideMenuRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<SideMenuRouting> router) override { router_ = std::move(router); }

  void select(const std::string& id) override;
  void highlight(const std::optional<std::string>& itemId) override;

 protected:
  void didBecomeActive() override;

 private:
  std::weak_ptr<SideMenuRouting> router_;
  std::optional<std::string> selection_;
};

}  // namespace pelmora
