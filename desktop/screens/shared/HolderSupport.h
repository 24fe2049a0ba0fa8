#pragma once

#include "platform/async/MainExecutor.h"
#include "ribs/WeakListener.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace pelmora {

// A holder keeps its delegate in a WeakListener: the core's presenter owns the holder, not the
// reverse. delegateAction and rowAction make the actions of its screen's controls; they hold the
// holder weakly as well.

// Passes one call, `send` with `args`, to the delegate of the holder behind `holder`; with either
// gone it does nothing.
template <class Holder, class Send, class... Args>
void sendToDelegate(const std::weak_ptr<Holder>& holder, const Send& send, const Args&... args) {
  auto live = holder.lock();
  if (!live) return;
  WeakListener(live->delegate()).forward(send, args...);
}

// An action for a control of `holder`'s screen: it holds the holder weakly and forwards `send` to
// the holder's delegate; with either gone it does nothing.
template <class Holder, class Send>
std::function<void()> delegateAction(const std::shared_ptr<Holder>& holder, Send send) {
  return [weak = std::weak_ptr<Holder>(holder), send = std::move(send)] { sendToDelegate(weak, send); };
}

// The same for a row of a list, whose action names the row's id:
// `rowAction(self, &GroceriesViewDelegate::didTapItem)`.
template <class Holder, class Send>
std::function<void(const std::string&)> rowAction(const std::shared_ptr<Holder>& holder, Send send) {
  return [weak = std::weak_ptr<Holder>(holder), send = std::move(send)](const std::string& id) {
    sendToDelegate(weak, send, id);
  };
}

// Posts `send` with the holder's delegate to the main queue: it runs after the current call returns,
// if the holder and its delegate still exist then.
template <class Holder, class Send>
void postToDelegate(const std::shared_ptr<Holder>& holder, Send send) {
  MainExecutor::immediate().post(delegateAction(holder, std::move(send)));
}

// The holder behind a child's view: on the desktop every view the core hands a holder is the
// screen's own holder of that unit, so another type is a programming error. A debug build stops on
// it; a release build gets nothing, and the caller shows nothing. No child at all is no error.
template <class Holder, class Child>
std::shared_ptr<Holder> childHolder(const std::shared_ptr<Child>& child) {
  auto holder = std::dynamic_pointer_cast<Holder>(child);
  assert((child == nullptr || holder != nullptr) && "a child view is not the desktop's holder of its unit");
  return holder;
}

// The `didAppear()` that the tab, crash and page holders post from makeNSView().
template <class Holder>
void postDidAppear(const std::shared_ptr<Holder>& holder) {
  postToDelegate(holder, [](auto& delegate) { delegate.didAppear(); });
}

}  // namespace pelmora
