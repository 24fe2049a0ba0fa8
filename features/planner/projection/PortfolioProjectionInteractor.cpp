/*
 * Checks the inputs, projects the portfolio year by year, and sends the presenter either the
 * result or the first refusal. close reports to the parent.
 */
#include "features/planner/projection/PortfolioProjectionInteractor.h"

namespace pelmora {

std::optional<std::string> PortfolioProjectionInteractor::validate(const ProjectionInputs& inputs) {
  if (inputs.startingValueCents < 0) return "Starting portfolio value cannot be negative";
  if (inputs.contributionCents < 0) return "Contribution amount cannot be negative";
  if (inputs.timeFrameYears < 1) return "Time frame must be greater than zero";
  if (inputs.timeFrameYears > 100) return "Time frame cannot exceed 100 years";
  // Written as a negated comparison so that a rate that is not a number, for which every
  // comparison is false, is refused as well.
  if (!(inputs.annualRateOfReturn >= -1.0)) return "Annual rate of return cannot be less than -100%";
  if (inputs.annualRateOfReturn > 1.0) return "Annual rate of return cannot exceed 100%";
  return std::nullopt;
}

ProjectionResult PortfolioProjectionInteractor::project(const ProjectionInputs& inputs) {
  const double rate = inputs.annualRateOfReturn;
  const double annual = inputs.monthlyContributions ? inputs.contributionCents * 12 : inputs.contributionCents;
  double value = inputs.startingValueCents;
  double paid = inputs.startingValueCents;
  ProjectionResult result;
  result.yearlySnapshots.push_back({0, paid, 0});
  for (std::int32_t year = 1; year <= inputs.timeFrameYears; ++year) {
    // The contribution goes in at the start of the year.
    double total = value + annual;
    // Worked example with a start of 100000, annual 120000 and rate 0.05: year one totals 220000
    // and grows to 231000, with 220000 paid and 11000 growth.
    value = rate * total + total;
    paid = paid + annual;
    result.yearlySnapshots.push_back({year, paid, value - paid});
  }
  const auto& last = result.yearlySnapshots.back();
  result.totalContributionsCents = last.contributionsCents;
  result.totalGrowthCents = last.growthCents;
  // Rebuilt from the last snapshot, so it equals the value reached in the final year.
  result.finalValueCents = last.contributionsCents + last.growthCents;
  return result;
}

void PortfolioProjectionInteractor::calculate(const ProjectionInputs& inputs) {
  if (auto refusal = validate(inputs)) {
    presenter()->presentError(*refusal);
    return;
  }
  presenter()->presentResult(project(inputs));
}

void PortfolioProjectionInteractor::clear() { presenter()->presentClearInputs(); }

void PortfolioProjectionInteractor::close() {
  // shared_from_this needs the interactor to be owned by a shared_ptr, as the builder makes it.
  forward(&PortfolioProjectionListener::didCancelPortfolioProjection,
          std::static_pointer_cast<PortfolioProjectionInteractor>(shared_from_this()));
}

}  // namespace pelmora
