/*
 * Keeps a list as a single Tab stop by switching the focus policies of its rows' stops: adopt
 * records each row's Tab-taking widgets with their own policy, and only the current row's stops
 * keep that policy while every other row's are set to NoFocus. moveCurrent is the one place the
 * current row changes: it switches stops on and off and re-links the Tab order so the new row
 * takes the old one's place. keyPress maps navigation keys through target to a row, makes it
 * current and puts focus on the matching stop. The event filter makes a row current when focus
 * enters it any other way. The list must call bound whenever a widget is given another index, and
 * fitCount after the count changes.
 */
#include "desktop/kit/TamselListFocus.h"

#include "desktop/kit/TamselFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace pelmora {

namespace {

// Dynamic property on each stop holding its own focus policy as an int; setStopsOn reads it back
// when the row becomes current.
const char* const kStopPolicy = "pelmora.listStopPolicy";

bool plainOrCtrl(const QKeyEvent* event) {
  // The keypad flag is masked out, so keypad arrows and Home/End count as plain keys.
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
}

bool plain(const QKeyEvent* event) { return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

}  // namespace

TamselListFocus::TamselListFocus(QObject& owner, Rows& rows) : QObject(&owner), list_(rows) {}

void TamselListFocus::adopt(QWidget* row) {
  // Each stop keeps its own policy to come back to when the list switches it off.
  Stops stops;
  auto consider = [&stops](QWidget* widget) {
    // Widgets with a focus proxy are left out, because focus goes to the proxy; the proxy is
    // recorded on its own if it takes Tab.
    if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr) {
      // Saved while the widget still has its own policy; a widget already at NoFocus fails the
      // test above and is never recorded.
      widget->setProperty(kStopPolicy, static_cast<int>(widget->focusPolicy()));
      stops.emplace_back(widget);
    }
  };
  consider(row);
  // findChildren searches recursively, so stops at any depth are found, in order after the row
  // itself.
  for (QWidget* child : row->findChildren<QWidget*>()) {
    consider(child);
  }
  for (const auto& stop : stops) {
    stop->installEventFilter(this);
  }
  // Replaces any stops recorded earlier for the same row widget.
  stops_[row] = std::move(stops);
}

const TamselListFocus::Stops& TamselListFocus::stopsOf(const QWidget* row) const {
  // An empty static vector lets unknown or null rows be handled through the same
  // reference-returning path.
  static const Stops none;
  const auto found = stops_.find(row);
  return found != stops_.end() ? found->second : none;
}

// A recycled widget may now show the current row or a different one, so its stops are switched to
// match the index it shows.
void TamselListFocus::bound(QWidget* row, int index) { setStopsOn(row, index == current_); }

void TamselListFocus::setStopsOn(const QWidget* row, bool on) const {
  for (const auto& stop : stopsOf(row)) {
    if (stop != nullptr) {
      stop->setFocusPolicy(on ? static_cast<Qt::FocusPolicy>(stop->property(kStopPolicy).toInt()) : Qt::NoFocus);
    }
  }
}

void TamselListFocus::fitCount(int count) {
  // With no rows, moveCurrent would reject every index, so current is reset directly. Example:
  // current 7 and count 5 makes row 4 current through moveCurrent.
  if (count == 0) {
    current_ = 0;
  } else if (current_ >= count) {
    moveCurrent(count - 1);
  }
}

QWidget* TamselListFocus::reachableStop(const QWidget* row) const {
  const Stops& stops = stopsOf(row);
  const auto found = std::find_if(stops.begin(), stops.end(), [row](const QPointer<QWidget>& stop) {
    return stop != nullptr && stop->isVisibleTo(row) && stop->isEnabled();
  });
  return found != stops.end() ? found->data() : nullptr;
}

void TamselListFocus::preferReachableCurrent() {
  const QWidget* current = list_.rowWidget(current_);
  if (current == nullptr || reachableStop(current) != nullptr) {
    return;
  }
  // The first other row in rowWidgets order that has a reachable stop becomes current.
  for (QWidget* row : list_.rowWidgets()) {
    const int index = list_.indexOf(row);
    if (index != current_ && reachableStop(row) != nullptr) {
      moveCurrent(index);
      return;
    }
  }
}

void TamselListFocus::chainAfter(const QWidget* previous, const QWidget* next) const {
  // If the previous row has no live stops, the chain starts from the row widget itself.
  QWidget* last = const_cast<QWidget*>(previous);
  for (const auto& stop : stopsOf(previous)) {
    if (stop != nullptr) {
      last = stop;
    }
  }
  for (const auto& stop : stopsOf(next)) {
    if (stop != nullptr && stop != last) {
      // setTabOrder puts stop right after last, so the next row's stops follow in order where the
      // previous row's last stop was.
      QWidget::setTabOrder(last, stop);
      last = stop;
    }
  }
}

void TamselListFocus::moveCurrent(int index) {
  // Also rejects any index outside 0..count-1, including every index while the list is empty.
  if (index == current_ || index < 0 || index >= list_.count()) {
    return;
  }
  const QWidget* old = list_.rowWidget(current_);
  current_ = index;
  QWidget* next = list_.placeRow(index);
  setStopsOn(next, true);
  // placeRow may hand back the same widget that showed the old row; switching it off then would
  // leave the new current row without stops.
  if (old != nullptr && old != next) {
    // The old current row sits where Tab reaches the list; the new one takes its place.
    chainAfter(old, next);
    // Switched off only after chainAfter has used the old row's stops as the anchor.
    setStopsOn(old, false);
  }
}

int TamselListFocus::target(const QKeyEvent* event, int from) const {
  const int last = list_.count() - 1;
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
      return plain(event) ? std::clamp(from + TamselFocus::arrowStep(event), 0, last) : -1;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      if (!plain(event)) {
        return -1;
      }
      // A page is what the scroll area shows: the farthest row whose top lies within a page of the
      // current row's top.
      const int page = std::max(1, list_.pageHeight());
      const int top = list_.rowRect(from).top();
      const bool down = event->key() == Qt::Key_PageDown;
      int to = list_.rowAt(down ? top + page : top - page);
      // Paging up, rowAt can return a row that straddles the line, with its top above the page.
      // Example: 40-pixel rows, current row 10 at top 400, page 100: rowAt(300) is row 7 (top 280
      // < 300), so the result is row 8.
      if (!down && list_.rowRect(to).top() < top - page) {
        ++to;
      }
      // When the page is shorter than a row, rowAt lands on the same row; the key still moves one
      // row, clamped to the ends.
      return to == from ? std::clamp(from + (down ? 1 : -1), 0, last) : to;
    }
    case Qt::Key_Home:
      // Home and End accept Ctrl as well; arrows and pages accept plain keys only.
      return plainOrCtrl(event) ? 0 : -1;
    case Qt::Key_End:
      return plainOrCtrl(event) ? last : -1;
    default:
      return -1;
  }
}

bool TamselListFocus::keyPress(QKeyEvent* event) {
  QWidget* focus = QApplication::focusWidget();
  // A negative index means the focus is in no row the list knows of, so the key is left for
  // others.
  const int from = list_.indexOf(focus);
  const int to = from < 0 ? -1 : target(event, from);
  if (to < 0) {
    return false;
  }
  // Accepted even when the row stays the same, so Up on the first row or End on the last is
  // swallowed rather than passed on.
  event->accept();
  if (to == from) {
    return true;
  }
  // The same stop of the next row: from a row's check box to the next row's check box.
  const Stops& fromStops = stopsOf(list_.rowWidget(from));
  const auto at = std::find(fromStops.begin(), fromStops.end(), focus);
  // Focus outside the stops gives size(); the min below then lands on the target row's last stop.
  // Example: focus on stop 1 lands on stop 1, or on stop 0 if the target row has only one stop.
  const auto stop = static_cast<std::size_t>(at - fromStops.begin());
  moveCurrent(to);
  const Stops& toStops = stopsOf(list_.rowWidget(to));
  if (toStops.empty()) {
    return true;
  }
  QWidget* landing = toStops[std::min(stop, toStops.size() - 1)];
  // Falls back to the first stop without checking whether it is reachable.
  if (landing == nullptr || !landing->isVisibleTo(list_.rowWidget(to)) || !landing->isEnabled()) {
    landing = toStops.front();
  }
  TamselFocus::moveByKey(landing);
  list_.scrollToRow(to);
  return true;
}

bool TamselListFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // keyPress makes its target current before moving focus, so its own focus changes find index
    // == current_ and do nothing here.
    const int index = list_.indexOf(qobject_cast<QWidget*>(watched));
    if (index >= 0 && index != current_) {
      moveCurrent(index);
    }
  }
  // The event is never consumed; the watched stop still receives its focus-in.
  return QObject::eventFilter(watched, event);
}

}  // namespace pelmora
