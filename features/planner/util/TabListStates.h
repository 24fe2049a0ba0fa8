#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelmora {

// The presenter's side of TabListLoader: the states a planner tab with one list shows while the
// loader works. It keeps the tab's view model and renders every changed copy, also one equal to the
// last. Loading and the list clear the error; an error ends loading and refreshing. A view model
// with a `notice` (a word said over the list) loses it when a load starts or an error shows.
//
// `Presentable` is the tab's presentable, which the loader drives; `Item` what its list holds.
// `Rows` names the view model's rows, each made by rowOf(item). The view model has
// isLoading, isRefreshing and errorMessage; the presenter renders it on its view in render().
template <class Presentable, class Item, class ViewModel, auto Rows>
class TabListStates : public Presentable {
 public:
  using Row = typename std::remove_cvref_t<decltype(std::declval<ViewModel&>().*Rows)>::value_type;

  const ViewModel& viewModel() const { return viewModel_; }

  void presentLoading() final {
    change([](ViewModel& next) {
      next.isLoading = true;
      next.errorMessage.reset();
      clearNotice(next);
    });
  }

  void hideLoading() final {
    change([](ViewModel& next) { next.isLoading = false; });
  }

  void present(const std::vector<Item>& items) final {
    change([this, &items](ViewModel& next) {
      std::vector<Row>& rows = next.*Rows;
      rows.clear();
      for (const Item& item : items) rows.push_back(rowOf(item));
      next.errorMessage.reset();
    });
  }

  // The row for one item (the tab may know more than the item, such as the current year).
  virtual Row rowOf(const Item& item) const = 0;

  void presentRefreshing(bool visible) final {
    change([visible](ViewModel& next) { next.isRefreshing = visible; });
  }

  void presentError(const std::string& message) final {
    change([&message](ViewModel& next) {
      next.isLoading = false;
      next.isRefreshing = false;
      next.errorMessage = message;
      clearNotice(next);
    });
  }

 protected:
  template <class Edit>
  void change(Edit edit) {
    edit(viewModel_);
    render(viewModel_);
  }

 private:
  virtual void render(const ViewModel& viewModel) = 0;

  static void clearNotice(ViewModel& next) {
    if constexpr (requires { next.notice.reset(); }) next.notice.reset();
  }

  ViewModel viewModel_;
};

}  // namespace pelmora
