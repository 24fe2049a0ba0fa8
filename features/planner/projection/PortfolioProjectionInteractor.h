#pragma once

#include "features/planner/projection/PortfolioProjectionContracts.h"
#include "ribs/Interactor.h"

#include <optional>
#include <string>

namespace pelmora {

// Validates the inputs and projects the portfolio year by year; every calculation starts from the
// inputs alone.
class PortfolioProjectionInteractor final
    : public PresentableInteractor<PortfolioProjectionPresentable, PortfolioProjectionListener>,
      public PortfolioProjectionInteractable,
      public PortfolioProjectionPresentableListener {
 public:
  using PresentableInteractor::PresentableInteractor;

  std::shared_ptr<PortfolioProjectionRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<PortfolioProjectionRouting> router) override { router_ = std::move(router); }

  void calculate(const ProjectionInputs& inputs) override;
  void clear() override;
  void close() override;

  // The first refusal the inputs meet, in the order the page reports them; nothing when valid.
  static std::optional<std::string> validate(const ProjectionInputs& inputs);
  static ProjectionResult project(const ProjectionInputs& inputs);

 private:
  std::weak_ptr<PortfolioProjectionRouting> router_;
};

}  // namespace pelmora
