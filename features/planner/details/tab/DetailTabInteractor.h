/*
 * Declares the tab interactor, which renders its tab when it becomes active and takes no input
 * afterwards.
 */
#pragma once

#include "features/planner/details/tab/DetailTabContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Shows one tab of an item; its item and kind are fixed when it is built.
class DetailTabInteractor final : public PresentableInteractor<DetailTabPresentable, DetailTabListener>,
                                  public DetailTabInteractable,
                                  public DetailTabPresentableListener {
 public:
  DetailTabInteractor(std::shared_ptr<DetailTabPresentable> presenter, Item item, DetailTabKind kind)
      : PresentableInteractor(std::move(presenter)), item_(std::move(item)), kind_(kind) {}

  std::shared_ptr<DetailTabRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<DetailTabRouting> router) override { router_ = std::move(router); }

 protected:
  // Each activation presents the item and kind fixed at construction; a later change to the item
  // is not seen here.
  void didBecomeActive() override { presenter()->present(item_, kind_); }

 private:
  Item item_;
  DetailTabKind kind_;
  // Weak, so the interactor does not keep its own router alive.
  std::weak_ptr<DetailTabRouting> router_;
};

}  // namespace pelmora
