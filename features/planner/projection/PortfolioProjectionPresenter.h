/*
 * Sits between the view and the listener: view taps become listener calls to close, calculate or
 * clear, and the listener's results, errors and clears become view renders. Loading, appearing and
 * disappearing show nothing.
 */
#pragma once

#include "features/planner/projection/PortfolioProjectionContracts.h"
#include "ribs/Interactor.h"

namespace pelmora {

// Reads the page's texts into inputs and shows results; keeps no state of its own.
class PortfolioProjectionPresenter final
    : public Presenter<PortfolioProjectionViewable, PortfolioProjectionPresentableListener>,
      public PortfolioProjectionPresentable,
      public PortfolioProjectionViewDelegate {
 public:
  using Presenter::Presenter;

  // PortfolioProjectionPresentable
  void presentLoading() override {}
  // Runs the callback at once, when one is given, since nothing is shown while loading.
  void hideLoading(std::function<void()> callback) override;
  void presentResult(const ProjectionResult& result) override;
  void presentError(const std::string& message) override;
  void presentClearInputs() override;

  // PortfolioProjectionViewDelegate
  void didAppear() override {}
  void willDisappear() override {}
  void didNavigateBack() override;
  // Money texts that do not read count as 0 cents, a time frame that is not a whole number counts
  // as 0 years, and the rate is a percentage, so "7" becomes 0.07.
  void didTapCalculate(const std::string& startingValue, const std::string& contribution, bool monthly,
                       const std::string& timeFrame, const std::string& annualRate) override;
  void didTapClear() override;
};

}  // namespace pelmora
