/*
 * Interfaces for the portfolio calculator page, a leaf with no children. The view passes the
 * fields to its delegate as typed. The interactor receives ProjectionInputs through the
 * presentable listener and answers through the presentable with a result, an error or a cleared
 * form. Closing goes up to the parent through didCancelPortfolioProjection.
 */
#pragma once

#include "features/planner/projection/PortfolioProjectionViewModel.h"
#include "features/support/BasePresentable.h"
#include "features/support/ViewLifecycle.h"
#include "ribs/Builder.h"
#include "ribs/Interactable.h"
#include "ribs/Routing.h"
#include "ribs/ViewControllable.h"

#include <memory>
#include <string>

namespace pelmora {

// Declared ahead because the listener names the interactable, and the interactable names the
// routing, before either is defined.
class PortfolioProjectionInteractable;
class PortfolioProjectionRouting;

// The parent of the calculator page.
class PortfolioProjectionListener {
 public:
  virtual ~PortfolioProjectionListener() = default;
  // The interactor passes itself, so the parent knows which child closed.
  virtual void didCancelPortfolioProjection(std::shared_ptr<PortfolioProjectionInteractable> child) = 0;
};

class PortfolioProjectionInteractable : public virtual Interactable {
 public:
  virtual std::shared_ptr<PortfolioProjectionRouting> router() const = 0;
  virtual void setRouter(std::weak_ptr<PortfolioProjectionRouting> router) = 0;
};

// A leaf: no routes of its own.
class PortfolioProjectionRouting : public virtual ViewableRouting {};

class PortfolioProjectionPresentable : public virtual BasePresentable {
 public:
  virtual void presentResult(const ProjectionResult& result) = 0;
  virtual void presentError(const std::string& message) = 0;
  // Asks the view to empty its fields; the interactor sends this on clear, with no other state of
  // its own to reset.
  virtual void presentClearInputs() = 0;
};

class PortfolioProjectionPresentableListener {
 public:
  virtual ~PortfolioProjectionPresentableListener() = default;
  virtual void calculate(const ProjectionInputs& inputs) = 0;
  virtual void clear() = 0;
  virtual void close() = 0;
};

class PortfolioProjectionViewDelegate : public ViewLifecycle {
 public:
  virtual void didNavigateBack() = 0;
  // Every amount arrives as the text typed. monthly decides whether the contribution counts twelve
  // times a year in the projection.
  virtual void didTapCalculate(const std::string& startingValue, const std::string& contribution, bool monthly,
                               const std::string& timeFrame, const std::string& annualRate) = 0;
  virtual void didTapClear() = 0;
};

class PortfolioProjectionViewable : public virtual ViewControllable {
 public:
  virtual std::shared_ptr<PortfolioProjectionViewDelegate> delegate() const = 0;
  virtual void setDelegate(std::weak_ptr<PortfolioProjectionViewDelegate> delegate) = 0;
  virtual void renderError(const std::string& message) = 0;
  virtual void renderResult(const ProjectionViewModel& viewModel) = 0;
  virtual void renderClear() = 0;
};

class PortfolioProjectionViewControllable : public virtual ViewControllable {};

// Virtual bases give the view, which reaches ViewControllable through both roles, a single such
// base.
class PortfolioProjectionView : public virtual PortfolioProjectionViewable,
                                public virtual PortfolioProjectionViewControllable {};

class PortfolioProjectionViewFactory {
 public:
  virtual ~PortfolioProjectionViewFactory() = default;
  virtual std::shared_ptr<PortfolioProjectionView> create() = 0;
};

class PortfolioProjectionDependency : public virtual Dependency {
 public:
  virtual std::shared_ptr<PortfolioProjectionViewFactory> portfolioProjectionViewFactory() const = 0;
};

class PortfolioProjectionBuildable {
 public:
  virtual ~PortfolioProjectionBuildable() = default;
  virtual std::shared_ptr<PortfolioProjectionRouting> build(std::weak_ptr<PortfolioProjectionListener> listener) = 0;
};

}  // namespace pelmora
