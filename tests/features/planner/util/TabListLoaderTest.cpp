#include "features/planner/util/TabListLoader.h"

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"
#include "tests/features/planner/PlannerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora {
namespace {

// What the tab shows, in order, and whether its spinners are on now.
class RecordingTab {
 public:
  void presentLoading() {
    calls.push_back("loading");
    loading = true;
  }
  void hideLoading() {
    calls.push_back("hideLoading");
    loading = false;
  }
  void present(const std::vector<std::string>& items) { calls.push_back("present " + items.at(0)); }
  void presentRefreshing(bool visible) {
    calls.push_back(visible ? "refreshing" : "refreshed");
    refreshing = visible;
  }
  void presentError(const std::string& message) {
    calls.push_back("error " + message);
    loading = false;
    refreshing = false;
  }

  std::vector<std::string> calls;
  bool loading = false;
  bool refreshing = false;
};

class Owner final : public Interactor {};

// A loader whose every fetch is one request on the scripted transport; the list is the answer's body.
class TabListLoaderTest : public testing::PlannerTest {
 public:
  TabListLoaderTest() { owner->activate(); }
  ~TabListLoaderTest() override { owner->deactivate(); }

  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
  std::shared_ptr<RecordingTab> tab = std::make_shared<RecordingTab>();
  TabListLoader<std::string, RecordingTab> loader{
      *owner, tab,
      [api = api]() -> Task<std::vector<std::string>> {
        HttpResponse answer = co_await api->http().send(HttpRequest(HttpMethod::Get, api->url("/list")));
        if (answer.status != 200) throw std::runtime_error("down");
        co_return std::vector<std::string>{answer.body};
      },
      "Couldn't load", "Couldn't refresh"};
};

// Two loads in flight whose answers land in the wrong order: the newer list stays, whichever way
// the two loads were started.
TEST_F(TabListLoaderTest, TheNewestLoadWinsWhenAnswersLandOutOfOrder) {
  auto older = transport().hold();
  auto newer = transport().hold();
  loader.refresh();
  loader.load();
  settle();
  newer->resolve(HttpResponse(200, {}, "new"));
  settle();
  older->resolve(HttpResponse(200, {}, "old"));
  settle();
  EXPECT_EQ(loader.items(), std::vector<std::string>{"new"});
  EXPECT_EQ(tab->calls, (std::vector<std::string>{"refreshing", "loading", "hideLoading", "present new", "refreshed"}));

  // A change's reload started after a pull to refresh beats it, and the refresh's late failure
  // shows no error either.
  tab->calls.clear();
  auto refresh = transport().hold();
  loader.refresh();
  transport().respond(204).respond(200, "changed");
  auto change = [](std::shared_ptr<testing::ScriptedApiClient> client) -> Task<void> {
    co_await client->http().send(HttpRequest(HttpMethod::Post, client->url("/list")));
  };
  loader.changeThenReload(change(api), "Couldn't change");
  settle();
  refresh->resolve(HttpResponse(500));
  settle();
  EXPECT_EQ(loader.items(), std::vector<std::string>{"changed"});
  EXPECT_EQ(tab->calls,
            (std::vector<std::string>{"refreshing", "loading", "hideLoading", "present changed", "refreshed"}));
}

// A Retry and then a pull to refresh (or two Retries) overlap: each load's spinner ends once,
// whichever answer lands first, and an older answer leaves the spinner on while a newer load that
// shows it still runs.
TEST_F(TabListLoaderTest, EveryLoadEndsItsSpinnerWhicheverAnswerWins) {
  struct Case {
    const char* name;
    bool secondIsRefresh;
    bool olderAnswersFirst;
    bool loadingAfterOlder;  // the spinner once only the older answered
  };
  const Case cases[] = {
      {"retry, then refresh; the retry answers first", true, true, false},
      {"retry, then refresh; the refresh answers first", true, false, false},
      {"two retries; the older answers first", false, true, true},
      {"two retries; the newer answers first", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tab->calls.clear();
    auto older = transport().hold();
    auto newer = transport().hold();
    loader.load();
    c.secondIsRefresh ? loader.refresh() : loader.load();
    settle();
    if (c.olderAnswersFirst) {
      older->resolve(HttpResponse(200, {}, "old"));
      settle();
      EXPECT_EQ(tab->loading, c.loadingAfterOlder);
      EXPECT_EQ(tab->refreshing, c.secondIsRefresh);
      newer->resolve(HttpResponse(200, {}, "new"));
    } else {
      newer->resolve(HttpResponse(200, {}, "new"));
      settle();
      older->resolve(HttpResponse(200, {}, "old"));
    }
    settle();
    EXPECT_FALSE(tab->loading);
    EXPECT_FALSE(tab->refreshing);
    EXPECT_EQ(std::count(tab->calls.begin(), tab->calls.end(), "hideLoading"), 1);
    EXPECT_EQ(loader.items(), std::vector<std::string>{"new"});
  }
}

}  // namespace
}  // namespace pelmora
