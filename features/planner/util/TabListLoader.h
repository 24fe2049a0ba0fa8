#pragma once

#include "features/support/FailureText.h"
#include "platform/async/Attempt.h"
#include "platform/async/Task.h"
#include "ribs/Interactor.h"

#include <cstdint>
#include <exception>
#include <functional>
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
// answer that lands late never replaces a newer list. A change made here while a load runs (a check
// mark) is newer than that load's answer, which may not hold it yet: it is made again on the answer
// before it shows, so the newest change wins on screen as it does in the service.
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
    presenter_->presentLoading();
    owner_.activeScope().launch(reload(loadFailed_));
  }

  // Sends `change`, then loads the list; a refused change shows its own failure, `fallback` when it
  // has no message.
  void changeThenReload(Task<void> change, std::string fallback) {
    if (!owner_.isActive()) return;
    presenter_->presentLoading();
    owner_.activeScope().launch(changeTask(std::move(change), std::move(fallback)));
  }

  void refresh() {
    if (!owner_.isActive()) return;
    presenter_->presentRefreshing(true);
    owner_.activeScope().launch(refreshTask());
  }

 private:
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

  // A failed load after a change shows the change's `fallback`: the text speaks of what the user did.
  Task<void> reload(std::string fallback) {
    const std::uint64_t ticket = ++started_;
    const std::uint64_t changesBefore = changeCount_;
    Attempt<std::vector<Item>> fetched = co_await attempt<std::exception>(fetch_());
    if (ticket != started_) {
      // A newer load answers for the list, its failure included.
      std::move(fetched).ignoreFailure();
      co_return;
    }
    if (!fetched.succeeded()) {
      presenter_->presentError(failureText(fetched.failure(), fallback));
      co_return;
    }
    take(std::move(fetched).value(), changesBefore);
    presenter_->hideLoading();
    presenter_->present(items_);
  }

  Task<void> changeTask(Task<void> change, std::string fallback) {
    Attempt<void> changed = co_await attempt<std::exception>(std::move(change));
    if (!changed.succeeded()) {
      presenter_->presentError(failureText(changed.failure(), fallback));
      co_return;
    }
    co_await reload(std::move(fallback));
  }

  Task<void> refreshTask() {
    const std::uint64_t ticket = ++started_;
    const std::uint64_t changesBefore = changeCount_;
    Attempt<std::vector<Item>> fetched = co_await attempt<std::exception>(fetch_());
    if (ticket != started_) {
      // The newer load shows its own answer; this one only ends the refresh it started.
      std::move(fetched).ignoreFailure();
      presenter_->presentRefreshing(false);
      co_return;
    }
    if (!fetched.succeeded()) {
      presenter_->presentError(failureText(fetched.failure(), refreshFailed_));
      co_return;
    }
    take(std::move(fetched).value(), changesBefore);
    presenter_->present(items_);
    presenter_->presentRefreshing(false);
  }

  Interactor& owner_;
  std::shared_ptr<Presentable> presenter_;
  Fetch fetch_;
  std::string loadFailed_;
  std::string refreshFailed_;
  std::vector<Item> items_;
  // Loads started so far; an answer is shown only when its load is still the newest.
  std::uint64_t started_ = 0;
  // Changes made here so far, and those a running load's answer may not hold yet.
  std::uint64_t changeCount_ = 0;
  std::vector<MadeHere> changes_;
};

}  // namespace pelmora
