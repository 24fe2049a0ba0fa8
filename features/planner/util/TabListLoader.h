#pragma once

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// How a planner tab with one list loads it: the first load and a retry behind the loading state, a
// change sent and then the list loaded anew, and a pull to refresh that keeps the list on screen.
// Any failure shows as the tab's error. Only standard exceptions count as failures here; a
// cancellation, or anything else thrown, ends the task untouched. Loads may overlap (a change's
// reload and a pull to refresh); only the answer of the newest one started is shown, so an older
// answer that lands late never replaces a newer list. Every load that began ends the state it showed
// (loading or refreshing) once, whichever answer wins: the newest answer ends every state still
// shown, and an older answer that lands first ends its own, unless a newer load still shows the same
// state. A change made here while a load runs (a check mark) is newer than that load's answer, which
// may not hold it yet: it is made again on the answer before it shows, so the newest change wins on
// screen as it does in the service.
//
// `Presentable` offers presentLoading(), hideLoading(), present(items), presentRefreshing(visible)
// and presentError(message). Work runs in `owner`'s active scope and is dropped while it is inactive.
template <class Item, class Presentable>
class TabListLoader {
 public:
  using Fetch = std::function<Task<std::vector<Item>>()>;
  using Change = std::function<void(std::vector<Item>& items)>;

  TabListLoader(Interactor& owner, std::shared_ptr<Presentable> presenter, Fetch fetch, std::string loadFailed,
                std::string refreshFailed)
      : owner_(owner),
        presenter_(std::move(presenter)),
        fetch_(std::move(fetch)),
        loadFailed_(std::move(loadFailed)),
        refreshFailed_(std::move(refreshFailed)) {}

  // The list last shown.
  std::vector<Item>& items() { return items_; }
  const std::vector<Item>& items() const { return items_; }

  // Makes `change` on the list shown now, and again on the answer of every load already running.
  void changeHere(Change change) {
    change(items_);
    changes_.push_back({++changeCount_, std::move(change)});
  }

  void load() {
    if (!owner_.isActive()) return;
    owner_.activeScope().launch(fetchTask(loadFailed_, show(Shows::Loading)));
  }

  // Sends `change`, then loads the list; a refused change shows its own failure, `fallback` when it
  // has no message.
  void changeThenReload(Task<void> change, std::string fallback) {
    if (!owner_.isActive()) return;
    owner_.activeScope().launch(changeTask(std::move(change), std::move(fallback), show(Shows::Loading)));
  }

  void refresh() {
    if (!owner_.isActive()) return;
    owner_.activeScope().launch(fetchTask(refreshFailed_, show(Shows::Refreshing)));
  }

 private:
  enum class Shows { Loading, Refreshing };

  struct MadeHere {
    std::uint64_t number;
    Change change;
  };

  // The answer of the newest load becomes the list, with the changes made here since that load
  // began made again on it. Older changes are in the answer already (or were taken back): no load
  // that began before this one is shown any more, so they are forgotten.
  void take(std::vector<Item> answer, std::uint64_t changesBefore) {
    items_ = std::move(answer);
    std::erase_if(changes_, [changesBefore](const MadeHere& made) { return made.number <= changesBefore; });
    for (const MadeHere& made : changes_) made.change(items_);
  }

  // Shows `shows` for a load about to begin; the number returned is that load's claim on it.
  std::uint64_t show(Shows shows) {
    if (shows == Shows::Loading) {
      presenter_->presentLoading();
    } else {
      presenter_->presentRefreshing(true);
    }
    shown_.emplace(++claims_, shows);
    return claims_;
  }

  bool anyShows(Shows shows) const {
    return std::ranges::any_of(shown_, [shows](const auto& claim) { return claim.second == shows; });
  }

  // An answer that is no longer the newest ends only its own load's state, and only when no other
  // load still running shows the same; once the newest answered, nothing is left to end.
  void endOwn(std::uint64_t claim) {
    auto it = shown_.find(claim);
    if (it == shown_.end()) return;
    const Shows shows = it->second;
    shown_.erase(it);
    if (anyShows(shows)) return;
    if (shows == Shows::Loading) {
      presenter_->hideLoading();
    } else {
      presenter_->presentRefreshing(false);
    }
  }

  // The newest answer speaks for every load begun so far: the list (or the error) it shows ends
  // all of their states. An error ends both on its own.
  void showAnswer(Attempt<std::vector<Item>> fetched, std::uint64_t changesBefore, const std::string& fallback) {
    if (!fetched.succeeded()) {
      shown_.clear();
      presenter_->presentError(failureText(fetched.failure(), fallback));
      return;
    }
    const bool loading = anyShows(Shows::Loading);
    const bool refreshing = anyShows(Shows::Refreshing);
    shown_.clear();
    take(std::move(fetched).value(), changesBefore);
    if (loading) presenter_->hideLoading();
    presenter_->present(items_);
    if (refreshing) presenter_->presentRefreshing(false);
  }

  // One load behind `claim`. `fallback` is the text of its failure: after a change the change's, so
  // the text speaks of what the user did.
  Task<void> fetchTask(std::string fallback, std::uint64_t claim) {
    const std::uint64_t ticket = ++started_;
    const std::uint64_t changesBefore = changeCount_;
    Attempt<std::vector<Item>> fetched = co_await attempt<std::exception>(fetch_());
    if (ticket != started_) {
      // A newer load answers for the list, its failure included.
      std::move(fetched).ignoreFailure();
      endOwn(claim);
      co_return;
    }
    showAnswer(std::move(fetched), changesBefore, fallback);
  }

  Task<void> changeTask(Task<void> change, std::string fallback, std::uint64_t claim) {
    Attempt<void> changed = co_await attempt<std::exception>(std::move(change));
    if (!changed.succeeded()) {
      // The error ends every state shown, as the newest answer's would.
      shown_.clear();
      presenter_->presentError(failureText(changed.failure(), fallback));
      co_return;
    }
    co_await fetchTask(std::move(fallback), claim);
  }

  Interactor& owner_;
  std::shared_ptr<Presentable> presenter_;
  Fetch fetch_;
  std::string loadFailed_;
  std::string refreshFailed_;
  std::vector<Item> items_;
  // Loads started so far; an answer is shown only when its load is still the newest.
  std::uint64_t started_ = 0;
  // The loads begun whose state (loading or refreshing) is still shown, by their claim.
  std::uint64_t claims_ = 0;
  std::map<std::uint64_t, Shows> shown_;
  // Changes made here so far, and those a running load's answer may not hold yet.
  std::uint64_t changeCount_ = 0;
  std::vector<MadeHere> changes_;
};

}  // namespace pelmora
