#include "features/planner/details/tab/DetailTabPresenter.h"

namespace pelmora {

std::string DetailTabViewModel::toString() const {
  return "DetailTabViewModel(key=" + key + ", title=" + title + ", body=" + body + ")";
}

void DetailTabPresenter::present(const Item& item, DetailTabKind kind) {
  std::string body = kind == DetailTabKind::OVERVIEW ? item.detail : "Current value: " + item.value;
  view()->renderTab(DetailTabViewModel{std::string(detailTabKey(kind)), std::string(detailTabTitle(kind)), body});
}

}  // namespace pelmora
