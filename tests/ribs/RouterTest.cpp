/*
 * Exercises Router: duplicate attaches, TreeChange hashing, the main-thread check, the tree-change
 * and lifecycle streams, how activation spreads through a subtree, teardown by deinit and unmount,
 * and a child detached from its own task. The fixture maps each router pointer to the name it was
 * made with, so tree events read as "+name" or "-name" and lifecycle events as "name.load" or
 * "name.unload". Collectors run in one scope on the immediate executor, and the tests read events
 * right after each call, so delivery happens inside those calls.
 */
#include "platform/async/Delay.h"
#include "ribs/ActiveHelpers.h"
#include "ribs/Errors.h"
#include "tests/ribs/RibsFixtures.h"
#include "tests/support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <unordered_set>

namespace pelmora {
namespace {

using testing::makeUnit;
using testing::Unit;

class RouterTest : public ::testing::Test {
 protected:
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  SupervisorScope observers{MainExecutor::immediate()};
  std::vector<std::string> events;
  // Filled by unit(); a router made any other way shows as an empty name, since operator[] inserts
  // one.
  std::map<const Routing*, std::string> names;

  Unit unit(const std::string& name) {
    Unit u = makeUnit(name, log);
    names[u.router.get()] = name;
    return u;
  }
  void watchTree(const Routing& router) {
    observers.launch(router.treeChanges().collect([this](TreeChange change) {
      events.push_back((change.kind == TreeChange::Kind::Attached ? "+" : "-") + names[change.router.get()]);
    }));
  }
  void watchLifecycle(const Routing& router, const std::string& name) {
    observers.launch(router.lifecycle().collect([this, name](RouterLifecycle e) {
      events.push_back(name + (e == RouterLifecycle::DidLoad ? ".load" : ".unload"));
    }));
  }
};

TEST_F(RouterTest, AttachingTwiceIsAnArgumentErrorThatChangesNothing) {
  Unit root = unit("root"), child = unit("child");
  mount(*root.router);
  root.router->attachChild(child.router);
  try {
    root.router->attachChild(child.router);
    FAIL() << "no error";
  } catch (const IllegalArgumentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "Child " + child.router->toString() + " is already attached to " + root.router->toString() + ".");
  }
  // The failed second attach left the single child in place.
  EXPECT_EQ(root.router->children().size(), 1u);
  EXPECT_NE(child.router->toString().find("TestRouter@0x"), std::string::npos);
}

TEST_F(RouterTest, TreeChangesHashAsTheyCompare) {
  Unit a = unit("a"), b = unit("b");
  std::unordered_set<TreeChange> changes = {TreeChange::attached(a.router), TreeChange::attached(a.router),
                                            TreeChange::detached(a.router), TreeChange::attached(b.router)};
  // Four inserts, one an exact duplicate of the first attached(a), leave three; attached(a) and
  // detached(a) stay distinct though they hash the same, so the hash depends on the router alone.
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(std::hash<TreeChange>()(TreeChange::attached(a.router)),
            std::hash<TreeChange>()(TreeChange::detached(a.router)));
}

TEST_F(RouterTest, UnitsAndRoutersBelongToTheMainThread) {
#ifdef NDEBUG
  GTEST_SKIP() << "checked in debug builds";
#else
  // Threadsafe style runs the death check in a freshly started copy of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Unit root = unit("root");
  EXPECT_DEATH(std::thread([&] { mount(*root.router); }).join(), "main thread");
#endif
}

TEST_F(RouterTest, TreeChangesOfTheWholeTreeReachTheRootInOrder) {
  Unit root = unit("root"), child = unit("child"), grandchild = unit("grandchild"), leaf = unit("leaf");
  // The child's activation attaches the grandchild, whose activation attaches the leaf.
  child.interactor->onBecomeActive = [&] { child.router->attachChild(grandchild.router); };
  grandchild.interactor->onBecomeActive = [&] { grandchild.router->attachChild(leaf.router); };
  root.router->interactor();
  mount(*root.router);
  watchTree(*root.router);
  watchLifecycle(*child.router, "child");
  watchLifecycle(*grandchild.router, "grandchild");
  events.clear();

  root.router->attachChild(child.router);
  // Each router's Attached comes only after its own subtree is attached and it has loaded: the
  // leaf first, then grandchild, then child.
  EXPECT_EQ(events, (std::vector<std::string>{"+leaf", "grandchild.load", "+grandchild", "child.load", "+child"}));
  events.clear();
  watchLifecycle(*child.router, "child");  // a late collector still gets the latest event
  EXPECT_EQ(events, (std::vector<std::string>{"child.load"}));
  events.clear();

  // child.unload appears twice below because two collectors watch the child's lifecycle, the one
  // from setup and the late one.
  root.router->detachChild(child.router);
  // Bottom-up: each router's children go before its own Detached; DidUnload after them.
  EXPECT_EQ(events, (std::vector<std::string>{"-leaf", "grandchild.unload", "-grandchild", "child.unload",
                                              "child.unload", "-child"}));
  EXPECT_TRUE(root.router->children().empty());
  // Detaching the subtree deactivated its deepest unit too.
  EXPECT_FALSE(leaf.interactor->isActive());
}

TEST_F(RouterTest, TheSubtreeFollowsTheActiveStateOfItsRoot) {
  Unit root = unit("root"), a = unit("a"), b = unit("b"), a1 = unit("a1");
  mount(*root.router);
  root.router->attachChild(a.router);
  root.router->attachChild(b.router);
  a.router->attachChild(a1.router);
  log->clear();

  // Deactivation runs top-down: the root's hook first, then each subtree depth-first, a and a1
  // before b.
  root.interactor->deactivate();
  EXPECT_EQ(*log, (std::vector<std::string>{"root.willResignActive", "a.willResignActive", "a1.willResignActive",
                                            "b.willResignActive"}));
  log->clear();
  root.interactor->activate();
  EXPECT_TRUE(a.interactor->isActive() && b.interactor->isActive() && a1.interactor->isActive());
  EXPECT_EQ(log->front(), "a.didBecomeActive");  // the walk runs inside activate(), before the root's hook
  EXPECT_EQ(log->back(), "root.didBecomeActive");
}

TEST_F(RouterTest, ActivationThatAttachesChildrenMidWalkReachesThemToo) {
  Unit root = unit("root"), a = unit("a"), late = unit("late");
  mount(*root.router);
  root.router->attachChild(a.router);
  root.interactor->deactivate();
  // Reactivating a attaches a child during the root's walk; the walk then visits it as well.
  a.interactor->onBecomeActive = [&] {
    // The guard keeps a later reactivation of a from attaching late again, which would throw as a
    // duplicate attach.
    if (a.router->children().empty()) a.router->attachChild(late.router);
  };
  root.interactor->activate();
  ASSERT_EQ(a.router->children().size(), 1u);
  EXPECT_TRUE(late.interactor->isActive());
}

TEST_F(RouterTest, DetachOfAStrangerDeinitDropsChildrenAndLoadRunsOnce) {
  Unit root = unit("root"), x = unit("x"), y = unit("y"), stranger = unit("stranger");
  mount(*root.router);
  root.router->load();  // a second load: no second binding, no second DidLoad
  watchTree(*root.router);
  watchLifecycle(*root.router, "root");
  // A collector that starts after load still sees root.load once, as the latest lifecycle event.
  EXPECT_EQ(events, (std::vector<std::string>{"root.load"}));
  root.router->attachChild(x.router);
  root.router->attachChild(y.router);
  mount(*stranger.router);
  events.clear();

  // Detaching a router that was never a child still deactivates it and emits its Detached, yet
  // leaves the two real children.
  root.router->detachChild(stranger.router);
  EXPECT_FALSE(stranger.interactor->isActive());
  EXPECT_EQ(root.router->children().size(), 2u);
  root.router->deinit();
  // After -stranger from that detach, deinit detaches x and y in attach order and only then emits
  // root.unload.
  EXPECT_EQ(events, (std::vector<std::string>{"-stranger", "-x", "-y", "root.unload"}));
  EXPECT_TRUE(root.router->children().empty());
  EXPECT_FALSE(root.interactor->isActive());
}

TEST_F(RouterTest, HundredAttachesWithoutACollectorNeverWait) {
  Unit root = unit("root");
  mount(*root.router);
  std::vector<Unit> kids;
  // A hundred attaches with no tree collector running must all return, so emitting never waits for
  // a reader.
  for (int i = 0; i < 100; ++i) {
    kids.push_back(unit("k"));
    root.router->attachChild(kids.back().router);
  }
  EXPECT_EQ(root.router->children().size(), 100u);
  unmount(*root.router);
  EXPECT_TRUE(root.router->children().empty());
}

// A child that reports to its parent from inside its own task, and is detached and dropped there.
class FinishingInteractor : public Interactor {
 public:
  std::function<void()> onFinish;
  std::vector<std::string>* log = nullptr;

  // Runs finish in the interactor's active scope, so the deactivation that comes with the detach
  // cancels the rest of it.
  void finishLater() { activeScope().launch(finish()); }

 private:
  Task<void> finish() {
    // The task waits 5 units of virtual time before telling the parent it is done.
    auto wait = delay(5);
    co_await std::move(wait);
    onFinish();  // the parent detaches this unit and drops its router here
    // Still running after the detach, this step sees the interactor already inactive.
    log->push_back(isActive() ? "active after detach" : "inactive after detach");
    auto next = delay(5);
    co_await std::move(next);  // cancelled
    log->push_back("unreachable");
  }
};

TEST_F(RouterTest, AChildDetachedFromInsideItsOwnTaskFinishesItsStepSafely) {
  testing::VirtualTime time;
  Unit root = unit("root");
  mount(*root.router);
  auto interactor = std::make_shared<FinishingInteractor>();
  std::weak_ptr<FinishingInteractor> weakInteractor = interactor;
  auto childRouter = std::make_shared<Router<FinishingInteractor>>(interactor);
  std::weak_ptr<Routing> weakRouter = childRouter;
  root.router->attachChild(childRouter);
  std::vector<std::string> childLog;
  interactor->log = &childLog;
  // Locks a weak pointer, so the callback itself does not keep the child router alive.
  interactor->onFinish = [&root, weakRouter] { root.router->detachChild(weakRouter.lock()); };
  interactor->finishLater();
  // Dropping the test's own owners lets the weak pointers show whether detaching released the
  // router and the interactor.
  interactor.reset();
  childRouter.reset();

  // Advancing 5 fires the first delay; the detach inside onFinish cancels the second, so
  // "unreachable" is never logged.
  time.advanceBy(5);
  EXPECT_EQ(childLog, (std::vector<std::string>{"inactive after detach"}));
  EXPECT_TRUE(weakRouter.expired());
  EXPECT_TRUE(weakInteractor.expired());
  EXPECT_TRUE(root.router->children().empty());
}

}  // namespace
}  // namespace pelmora
