#include "ribs/WeakListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pelmora {
namespace {

class Parent {
 public:
  void didSave(const std::string& title, int count) { calls.push_back(title + " " + std::to_string(count)); }
  // Drops the parent's last owner in the middle of the call, as a parent that closes its child may.
  void didClose(std::shared_ptr<Parent>& owner) {
    owner.reset();
    calls.push_back("closed");
  }
  std::vector<std::string> calls;
};

TEST(WeakListener, ForwardsWhileTheListenerLivesAndDropsCallsAfterwards) {
  auto parent = std::make_shared<Parent>();
  WeakListener<Parent> listener;
  listener.forward(&Parent::didSave, "before", 0);  // none set: dropped

  listener.set(parent);
  EXPECT_EQ(listener.get(), parent);
  listener.forward(&Parent::didSave, "Milk", 2);
  listener.forward([](Parent& p) { p.calls.push_back("callable"); });
  EXPECT_EQ(parent->calls, (std::vector<std::string>{"Milk 2", "callable"}));

  // The listener is held for the length of the call, so a call that frees it elsewhere finishes.
  std::weak_ptr<Parent> watch = parent;
  listener.forward(&Parent::didClose, parent);
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(listener.get(), nullptr);
  listener.forward(&Parent::didSave, "after", 1);
}

}  // namespace
}  // namespace pelmora
