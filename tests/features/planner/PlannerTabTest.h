#pragma once

// Shared by the tests of the planner's list tabs (calendar, groceries): the fixture that builds a tab as
// its parent does and attaches it, the answer helpers their case tables script the server with, and
// the table row of one view event and what follows it.

#include "ribs/ActiveHelpers.h"
#include "tests/features/planner/PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace pelmora::testing {

// A failure without a message of its own, so the unit shows its fallback text.
inline constexpr const char* kNoMessage = "";

// What the server answers next, scripted for one case.
using Answers = std::function<void(ScriptedTransport&)>;

inline void none(ScriptedTransport&) {}
inline Answers status(int code, std::string body = {}) {
  return [code, body](ScriptedTransport& t) { t.respond(code, body); };
}
inline Answers statuses(int first, int second, std::string body = {}) {
  return [first, second, body](ScriptedTransport& t) {
    t.respond(first);
    t.respond(second, body);
  };
}
inline Answers silentFailure() {
  return [](ScriptedTransport& t) { t.fail(std::make_exception_ptr(std::runtime_error(kNoMessage))); };
}

// One row: a view event on the loaded list, the answers the server gives, and the requests, renders
// and view and listener calls that follow.
template <class Delegate>
struct TabEventCase {
  const char* name;
  std::function<void(Delegate&)> event;
  Answers answers;
  std::vector<std::string> requests;
  std::vector<std::string> renders;
  std::vector<std::string> calls;
};

template <class Delegate>
void PrintTo(const TabEventCase<Delegate>& c, std::ostream* out) {
  *out << c.name;
}

// What the loading rows both list tabs share need to know of one tab, loaded over its list: how to
// delete the list's first entry, the requests, the list without that entry, and the texts it shows.
template <class Delegate>
struct ListTabTexts {
  std::function<void(Delegate&)> deleteFirst;
  std::string deleteRequest;
  std::string fetchRequest;
  std::string rest;
  std::string shown;
  std::string restShown;
  std::string deleteRefused;   // a 404's own text
  std::string deleteFallback;  // when a delete fails without a message
  std::string loadRefused;     // a 500's own text for the list
};

// How a list tab loads, deletes and refreshes: one table, run against each tab with its texts.
template <class Delegate>
std::vector<TabEventCase<Delegate>> listLoadingCases(const ListTabTexts<Delegate>& t) {
  const std::string loading = t.shown + " loading";
  const std::string refreshing = t.shown + " refreshing";
  auto refresh = [](Delegate& d) { d.didPullToRefresh(); };
  return {
      {"DeleteThenReload",
       t.deleteFirst,
       statuses(204, 200, t.rest),
       {t.deleteRequest, t.fetchRequest},
       {loading, t.shown, t.restShown},
       {}},
      {"DeleteRefused",
       t.deleteFirst,
       status(404),
       {t.deleteRequest},
       {loading, t.shown + " error=" + t.deleteRefused},
       {}},
      {"DeleteWithoutMessage",
       t.deleteFirst,
       silentFailure(),
       {t.deleteRequest},
       {loading, t.shown + " error=" + t.deleteFallback},
       {}},
      {"DeleteSucceedsReloadFails",
       t.deleteFirst,
       statuses(200, 500),
       {t.deleteRequest, t.fetchRequest},
       {loading, t.shown + " error=" + t.loadRefused},
       {}},
      // The reload's failure speaks of the delete the user asked for.
      {"DeleteSucceedsReloadFailsWithoutMessage",
       t.deleteFirst,
       [](ScriptedTransport& transport) {
         transport.respond(204);
         transport.fail(std::make_exception_ptr(std::runtime_error(kNoMessage)));
       },
       {t.deleteRequest, t.fetchRequest},
       {loading, t.shown + " error=" + t.deleteFallback},
       {}},
      {"PullToRefresh",
       refresh,
       status(200, t.rest),
       {t.fetchRequest},
       {refreshing, t.restShown + " refreshing", t.restShown},
       {}},
      {"RefreshRefused", refresh, status(500), {t.fetchRequest}, {refreshing, t.shown + " error=" + t.loadRefused}, {}},
      {"RefreshSessionExpired",
       refresh,
       status(401),
       {t.fetchRequest},
       {refreshing, t.shown + " error=Your session expired. Please sign in again."},
       {}},
      {"RefreshWithoutMessage",
       refresh,
       silentFailure(),
       {t.fetchRequest},
       {refreshing, t.shown + " error=Couldn't refresh."},
       {}},
      {"Retry",
       [](Delegate& d) { d.didTapRetry(); },
       status(200, t.rest),
       {t.fetchRequest},
       {loading, t.shown, t.restShown},
       {}},
  };
}

// One way out of a form the tab opened: what closes it, the requests that follow and the calls that
// reach the tab's listener.
template <class Test>
struct FormExit {
  const char* name;
  std::function<void(Test&)> close;
  std::vector<std::string> requests;
  std::vector<std::string> calls;
};

// A planner tab built as its parent builds it and attached over the list the server answers with.
// `Tab` names the unit's Builder, Routing, Listener, fake ViewFactory, View and Dependency, makes the
// dependency (`makeDependency(views, test)`) and describes renders (`describe(models)`).
template <class Tab>
class PlannerTabTest : public PlannerTest {
 public:
  using View = typename Tab::View;
  using Delegate = typename Tab::Delegate;
  using EventCase = TabEventCase<Delegate>;

  void start(const std::string& list) {
    transport().respond(200, list);
    router = typename Tab::Builder(dependency).build(host);
    mount(*router);
    settle();
  }
  void TearDown() override {
    if (router) unmount(*router);
    settle();
  }

  View& view() { return *factory->views.at(0); }
  std::shared_ptr<Delegate> delegate() { return view().requireDelegate(); }
  // Requests and renders from here on only.
  void forgetStart() {
    view().renders.take();
    markRequests();
  }

  // Sends the row's event to the loaded tab and checks what followed against the row.
  void runRow(const EventCase& c) {
    forgetStart();
    c.answers(transport());
    c.event(*delegate());
    settle();
    EXPECT_EQ(requestsSinceMark(), c.requests);
    EXPECT_EQ(Tab::describe(view().renders.take()), c.renders);
    EXPECT_EQ(*log, c.calls);
    EXPECT_EQ(transport().remainingSteps(), 0u);
  }

  // Takes each way out in turn from the loaded tab, which shows `shown`: each hides its form, reloads
  // the list once and leaves no child behind.
  template <class Test>
  void takeEachWayOut(std::type_identity_t<Test>& test, const std::vector<FormExit<Test>>& exits,
                      const std::string& shown) {
    for (const FormExit<Test>& c : exits) {
      SCOPED_TRACE(c.name);
      forgetStart();
      log->clear();
      c.close(test);
      settle();
      EXPECT_EQ(requestsSinceMark(), c.requests);
      EXPECT_EQ(*log, c.calls);
      EXPECT_EQ(Tab::describe(view().renders.take()), (std::vector<std::string>{shown + " loading", shown, shown}));
      EXPECT_EQ(router->children().size(), 0u);
    }
  }

  class HostListener final : public Tab::Listener {};

  CallLog log = makeCallLog();
  std::shared_ptr<typename Tab::ViewFactory> factory = std::make_shared<typename Tab::ViewFactory>(log);
  std::shared_ptr<typename Tab::Dependency> dependency = Tab::makeDependency(factory, *this);
  std::shared_ptr<HostListener> host = std::make_shared<HostListener>();
  std::shared_ptr<typename Tab::Routing> router;
};

}  // namespace pelmora::testing
