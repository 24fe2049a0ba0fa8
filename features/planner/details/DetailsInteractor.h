#pragma once

#include "features/planner/details/DetailsContracts.h"
#include "platform/async/Executor.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <functional>
#include <string>

namespace pelmora {

// Where the insights computation writes its progress lines, each without its line break. Called
// from the main thread and from the background pool, one call at a time.
using InsightsOutput = std::function<void(const std::string& line)>;

// The standard output, a whole line at a time.
InsightsOutput standardOutputLines();

// Shows one item on two tabs and, while attached, runs the insights computation for it.
class DetailsInteractor final : public PresentableInteractor<DetailsPresentable, DetailsListener>,
                                public DetailsInteractable,
                                public DetailsPresentableListener,
                                public DetailsActionableItem {
 public:
  static constexpr int kInsightSteps = 40;
  static constexpr std::int64_t kInsightStepMs = 250;

  DetailsInteractor(std::shared_ptr<DetailsPresentable> presenter, Item item,
                    InsightsOutput output = standardOutputLines());

  std::shared_ptr<DetailsRouting> router() const override { return router_.lock(); }
  void setRouter(std::weak_ptr<DetailsRouting> router) override { router_ = std::move(router); }

  void close() override;
  void openTab(DetailTabKind kind) override;

 protected:
  void didBecomeActive() override;

 private:
  // Touch nothing of the interactor: they outlive its active period when cancelled.
  static Task<void> insights(std::string id, std::int64_t length, InsightsOutput output, Executor& background);
  static Task<double> insightSteps(std::string prefix, std::int64_t length, InsightsOutput output,
                                   Executor& background);

  Item item_;
  InsightsOutput output_;
  DetailTabKind selected_ = DetailTabKind::OVERVIEW;
  std::weak_ptr<DetailsRouting> router_;
};

// The length of UTF-8 text counted in UTF-16 code units.
std::int64_t utf16Length(const std::string& text);
// A double as the shortest text that reads back to it, with at least one fractional digit:
// "4920.0", "0.5", and "1.0E7" from ten million up.
std::string shortestDoubleText(double value);

}  // namespace pelmora
