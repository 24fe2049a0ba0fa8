/*
 * Keeps one view model, changes a field for each presentable call and renders the whole model
 * again; view events go on to the interactor.
 */
#include "features/planner/details/DetailsPresenter.h"

namespace pelmora {

void DetailsPresenter::render() { view()->renderDetails(model_); }

void DetailsPresenter::presentItem(const Item& item) {
  model_.id = item.id;
  model_.title = item.name;
  render();
}

void DetailsPresenter::presentSelectedTab(DetailTabKind kind) {
  model_.selectedTabKey = std::string(detailTabKey(kind));
  render();
}

void DetailsPresenter::presentLoading() {
  model_.isLoading = true;
  render();
}

void DetailsPresenter::hideLoading(std::function<void()> callback) {
  model_.isLoading = false;
  render();
  // The callback runs only after the cleared loading state has been rendered.
  if (callback) callback();
}

void DetailsPresenter::didNavigateBack() { forward(&DetailsPresentableListener::close); }

void DetailsPresenter::didSelectTab(const std::string& key) {
  auto kind = detailTabKindOf(key);
  // A key that no tab has, such as "Overview" with a capital letter, is dropped.
  if (!kind) return;
  forward(&DetailsPresentableListener::openTab, *kind);
}

}  // namespace pelmora
