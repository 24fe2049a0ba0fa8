/*
 * Turns an item and a tab kind into the tab's view model.
 */
#include "features/planner/details/tab/DetailTabPresenter.h"

namespace pelmora {

void DetailTabPresenter::present(const Item& item, DetailTabKind kind) {
  // An item whose value is "42" shows "Current value: 42" on the performance tab.
  std::string body = kind == DetailTabKind::OVERVIEW ? item.detail : "Current value: " + item.value;
  view()->renderTab(DetailTabViewModel{std::string(detailTabKey(kind)), std::string(detailTabTitle(kind)), body});
}

}  // namespace pelmora
