// The actions a view holder gives its screen's controls: they reach the holder's delegate while
// both are there, and neither keep the holder alive nor reach a delegate it no longer has.

#include "desktop/screens/shared/HolderSupport.h"
#include "ribs/WeakListener.h"
#include "tests/screens/planner/PlannerDelegates.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelmora::testing {
namespace {

struct ListHolder {
  std::shared_ptr<GroceriesViewDelegate> delegate() const { return listener.get(); }
  WeakListener<GroceriesViewDelegate> listener;
};

TEST(HolderSupportTest, ActionsReachTheDelegateOnlyWhileHolderAndDelegateAreThere) {
  auto delegate = std::make_shared<RecordingGroceriesDelegate>();
  auto holder = std::make_shared<ListHolder>();
  holder->listener.set(delegate);
  const std::function<void()> add = delegateAction(holder, [](GroceriesViewDelegate& d) { d.didTapAddItem(); });
  const std::function<void(const std::string&)> open = rowAction(holder, &GroceriesViewDelegate::didTapItem);

  add();
  open("g1");
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"didTapAddItem", "didTapItem(g1)"}));
  delegate->calls.clear();

  auto other = std::make_shared<RecordingGroceriesDelegate>();
  holder->listener.set(std::weak_ptr<GroceriesViewDelegate>());
  add();
  open("g1");
  holder->listener.set(other);
  std::weak_ptr<ListHolder> held = holder;
  holder.reset();
  EXPECT_TRUE(held.expired()) << "an action keeps its holder alive";
  add();
  open("g2");
  EXPECT_TRUE(delegate->calls.empty());
  EXPECT_TRUE(other->calls.empty());
}

}  // namespace
}  // namespace pelmora::testing
