#pragma once

// Support shared by the household units' tests: a call log the fake views write to, a fake-view
// base that keeps its delegate weakly as a desktop view holder does, a render recorder, the
// fixture (manual main queue, virtual time, a scripted transport behind both client interfaces)
// and the remote service's sign-in answers.
//
// View contracts of the household units declare their delegate as
//   virtual std::shared_ptr<XViewDelegate> delegate() const = 0;
//   virtual void setDelegate(std::weak_ptr<XViewDelegate> delegate) = 0;
// so FakeView<XView, XViewDelegate> implements both.

#include "platform/async/MainExecutor.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/FakeApiClient.h"
#include "tests/support/ScriptedTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora::testing {

// What the fakes saw, in order, as short lines such as "landing.showLogin" or "main.clearContent".
class CallLog {
 public:
  void add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  std::size_t count(const std::string& entry) const {
    return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
  }
  // The entries added since `mark` (a size taken earlier).
  std::vector<std::string> since(std::size_t mark) const {
    return {entries_.begin() + static_cast<std::ptrdiff_t>(std::min(mark, entries_.size())), entries_.end()};
  }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

// Every view model a fake view was handed, in order.
template <class ViewModel>
class Renders {
 public:
  void add(const ViewModel& viewModel) { all_.push_back(viewModel); }
  const std::vector<ViewModel>& all() const { return all_; }
  const ViewModel& last() const { return all_.back(); }
  std::size_t count() const { return all_.size(); }
  bool empty() const { return all_.empty(); }
  void clear() { all_.clear(); }

 private:
  std::vector<ViewModel> all_;
};

// The delegate half of a fake view. `send` delivers a user's action as a view holder does: only
// while the delegate still exists, holding it for the length of the call.
template <class View, class Delegate>
class FakeView : public View {
 public:
  void setDelegate(std::weak_ptr<Delegate> delegate) override { delegate_ = std::move(delegate); }
  std::shared_ptr<Delegate> delegate() const override { return delegate_.lock(); }

  template <class Action>
  bool send(Action&& action) const {
    auto delegate = delegate_.lock();
    if (!delegate) return false;
    action(*delegate);
    return true;
  }

 private:
  std::weak_ptr<Delegate> delegate_;
};

// Answers of the remote service's sign-in and sign-up, as the services read them.
inline std::string loginAnswer(const std::string& userId, const std::string& email, const std::string& accessToken,
                               const std::string& refreshToken) {
  nlohmann::json body = {
      {"user", {{"userId", userId}, {"email", email}}}, {"accessToken", accessToken}, {"refreshToken", refreshToken}};
  return body.dump();
}

inline std::string signUpAnswer(const std::string& userId, const std::string& email, const std::string& accessToken,
                                const std::string& refreshToken) {
  nlohmann::json body = {
      {"userId", userId}, {"email", email}, {"accessToken", accessToken}, {"refreshToken", refreshToken}};
  return body.dump();
}

// The fixture of the household units' tests. The test thread is the main thread and its queue
// runs only when the test says so; delays run in virtual time; requests go to `api`'s script.
class HouseholdTest : public ::testing::Test {
 protected:
  // Runs the main-thread work that is waiting, including work queued meanwhile.
  void settle() { mainQueue().runPending(); }
  // Moves virtual time on by whole seconds, one second at a time, settling after each.
  void advanceSeconds(int seconds) {
    for (int i = 0; i < seconds; ++i) time.advanceBy(1000);
  }
  ScriptedTransport& transport() { return api.transport(); }

  VirtualTime time;
  FakeApiClient api;
};

}  // namespace pelmora::testing
