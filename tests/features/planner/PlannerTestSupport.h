#pragma once

// Shared by the planner units' tests: recording fake views, a log that puts view and listener calls
// in one order, and a fixture with the manual main queue, virtual time, a fixed clock and the
// scripted transport behind a fake API client.
//
// View contracts hold their delegate weakly behind two members, which WeakDelegateView implements:
//   virtual std::shared_ptr<D> delegate() const = 0;
//   virtual void setDelegate(std::weak_ptr<D> delegate) = 0;

#include "platform/http/HttpMethod.h"
#include "platform/time/Clock.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// 2024-03-05 12:00 UTC, a Tuesday.
inline constexpr std::int64_t kTuesdayNoonUtc = 1709640000000;

// Calls of views and listeners in the order they happened, as short texts ("hideAddItem",
// "didFinishAddItem").
using CallLog = std::shared_ptr<std::vector<std::string>>;
inline CallLog makeCallLog() { return std::make_shared<std::vector<std::string>>(); }

// What a fake view rendered, oldest first.
template <class ViewModel>
struct Renders {
  std::vector<ViewModel> models;

  void record(const ViewModel& model) { models.push_back(model); }
  std::size_t count() const { return models.size(); }
  const ViewModel& last() const {
    if (models.empty()) throw std::logic_error("nothing was rendered");
    return models.back();
  }
  // Every render since the last take, and forget them.
  std::vector<ViewModel> take() { return std::exchange(models, {}); }
};

// The delegate half of a view contract: kept weakly, as the desktop views keep it.
template <class View, class Delegate>
class WeakDelegateView : public View {
 public:
  std::shared_ptr<Delegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) override { delegate_ = std::move(delegate); }

  // The delegate, failing the test when there is none.
  std::shared_ptr<Delegate> requireDelegate() const {
    auto live = delegate_.lock();
    if (!live) throw std::logic_error("the view has no delegate");
    return live;
  }

 private:
  std::weak_ptr<Delegate> delegate_;
};

// Keeps every view it made, newest last.
template <class Factory, class Made, class View>
class RecordingFactory final : public Factory {
 public:
  std::shared_ptr<Made> create() override {
    views.push_back(std::make_shared<View>());
    return views.back();
  }
  std::vector<std::shared_ptr<View>> views;
};

// "GET /groceries", "PUT /groceries/g-1 {…}": the requests the transport received, with the base URL
// cut off and the body after a space.
inline std::vector<std::string> requestLines(ScriptedApiClient& api) {
  std::vector<std::string> lines;
  for (const HttpRequest& request : api.transport().requests()) {
    std::string path = request.url;
    if (path.rfind(api.baseUrl(), 0) == 0) path = path.substr(api.baseUrl().size());
    std::string line = std::string(methodName(request.method)) + " " + path;
    if (request.body) line += " " + *request.body;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Virtual time, UTC, a clock standing at Tuesday 2024-03-05 noon, and a fake API client whose
// transport answers from a script. Tasks run on the manual main queue; settle() runs what is queued.
class PlannerTest : public ::testing::Test {
 public:
  void settle() { mainQueue().runPending(); }
  ScriptedTransport& transport() { return api->transport(); }
  std::vector<std::string> requests() { return requestLines(*api); }
  // Requests from here on are the ones requestsSinceMark() gives.
  void markRequests() { mark_ = transport().requestCount(); }
  std::vector<std::string> requestsSinceMark() {
    std::vector<std::string> all = requests();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, all.size())), all.end()};
  }

  ZoneGuard zone{"UTC0"};
  VirtualTime time;
  std::shared_ptr<TestClock> clock = std::make_shared<TestClock>(kTuesdayNoonUtc);
  std::shared_ptr<ScriptedApiClient> api = std::make_shared<ScriptedApiClient>();

 private:
  std::size_t mark_ = 0;
};

}  // namespace pelmora::testing
