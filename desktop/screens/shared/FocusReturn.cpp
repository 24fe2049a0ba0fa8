#include "desktop/screens/shared/FocusReturn.h"

#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselList.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace pelmora {

namespace {

QPointer<FocusReturn>& pending() {
  static QPointer<FocusReturn> current;
  return current;
}

// The rank of the row now in the marked row's place.
constexpr int kRowInPlace = 1;

bool isShown(const QWidget* widget) { return widget != nullptr && widget->isVisible() && widget->isEnabled(); }

TamselList* listAround(QWidget* control) {
  for (QWidget* widget = control; widget != nullptr && !widget->isWindow(); widget = widget->parentWidget()) {
    if (auto* list = qobject_cast<TamselList*>(widget)) return list;
  }
  return nullptr;
}

}  // namespace

bool focusIsNowhere(const QWidget* focus) {
  return focus == nullptr || !focus->isVisible() || (focus->focusPolicy() & Qt::TabFocus) == 0;
}

FocusReturn::Mark FocusReturn::mark() {
  Mark mark;
  QWidget* focus = QApplication::focusWidget();
  if (focusIsNowhere(focus)) return mark;
  mark.control = focus;
  if (TamselList* list = listAround(focus)) {
    mark.list = list;
    mark.row = list->indexOf(focus);
  }
  for (QWidget* widget = focus->parentWidget(); widget != nullptr && !widget->isWindow();
       widget = widget->parentWidget()) {
    mark.ancestors.emplace_back(widget);
  }
  return mark;
}

void FocusReturn::giveBack(const Mark& mark) {
  cancelPending();
  if (mark.control == nullptr && mark.ancestors.empty()) return;
  auto* back = new FocusReturn(mark);
  pending() = back;
  back->placeNow();
}

void FocusReturn::cancelPending() {
  FocusReturn* current = pending().data();
  pending().clear();
  if (current == nullptr) return;
  qApp->removeEventFilter(current);
  QObject::disconnect(qApp, nullptr, current, nullptr);
  // Perhaps called from inside one of its own steps.
  current->deleteLater();
}

bool FocusReturn::hasPending() { return pending() != nullptr; }

void FocusReturn::openQuestion(QDialog* question) {
  cancelPending();
  QObject::connect(question, &QDialog::finished, question, [opener = mark()](int) {
    if (pending() == nullptr) giveBack(opener);
  });
  question->open();
}

FocusReturn::FocusReturn(Mark mark) : QObject(qApp), mark_(std::move(mark)) {
  since_.start();
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* /*old*/, QWidget* now) { focusChanged(now); });
  // From the next turn on: the key or click that closed the page may still be on its way up.
  QTimer::singleShot(0, this, [this] {
    if (isPending()) qApp->installEventFilter(this);
  });
}

FocusReturn::~FocusReturn() {
  // Perhaps gone with the application, whose child it is.
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

QWidget* FocusReturn::bestPlace(int* rank) const {
  QWidget* control = mark_.control.data();
  if (isShown(control) && (mark_.list == nullptr || mark_.list->indexOf(control) == mark_.row)) {
    *rank = 0;
    return control;
  }
  if (isShown(mark_.list.data()) && mark_.list->count() > 0 && mark_.row >= 0) {
    TamselList* list = mark_.list.data();
    QWidget* stop = list->rowStop(std::min(mark_.row, list->count() - 1));
    if (stop == nullptr) stop = list->rowStop(list->currentIndex());
    if (stop != nullptr) {
      *rank = kRowInPlace;
      return stop;
    }
  }
  for (std::size_t i = 0; i < mark_.ancestors.size(); ++i) {
    QWidget* ancestor = mark_.ancestors[i].data();
    if (!isShown(ancestor)) continue;
    const std::vector<QWidget*> stops = TamselFocus::tabStops(ancestor);
    if (stops.empty()) continue;
    *rank = kRowInPlace + 1 + static_cast<int>(i);
    return stops.front();
  }
  return nullptr;
}

bool FocusReturn::isPending() const { return pending() == this; }

bool FocusReturn::waitsForList() const {
  // Hidden in a place that is shown: the list is loading. One let go is hidden where nothing shows.
  const QWidget* place = mark_.list != nullptr ? mark_.list->parentWidget() : nullptr;
  return place != nullptr && place->isVisible() && !mark_.list->isVisible() && since_.elapsed() < kListWaitMs;
}

void FocusReturn::placeNow() {
  scheduled_ = false;
  if (!isPending()) return;
  int rank = 0;
  QWidget* best = bestPlace(&rank);
  if (best == nullptr) return;
  if (rank >= 2 && waitsForList()) {
    // The list is loading again: a stop on the way to its row would be spoken for nothing. The
    // list's showing brings the row; the wait's end, whatever place there is then.
    const int left = std::max(0, kListWaitMs - static_cast<int>(since_.elapsed()));
    QTimer::singleShot(left, this, [this] { placeNow(); });
    return;
  }
  QWidget* now = best->window()->focusWidget();
  if (now == best) {
    placed_ = best;
    placedRank_ = rank;
    return;
  }
  // A place of ours gives way to a better one; a control someone else chose is left alone.
  const bool ours = now != nullptr && now == placed_;
  if (!focusIsNowhere(now) && !(ours && rank < placedRank_)) return;
  placed_ = best;
  placedRank_ = rank;
  if (rank == kRowInPlace) {
    mark_.list->focusRow(mark_.list->indexOf(best));
    return;
  }
  best->setFocus(Qt::OtherFocusReason);
}

void FocusReturn::schedulePlace() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] { placeNow(); });
}

void FocusReturn::focusChanged(QWidget* now) {
  if (!isPending()) return;
  if (focusIsNowhere(now)) {
    schedulePlace();
    return;
  }
  if (now == placed_) return;
  // Qt itself may hand the keyboard back to the best place (a window active again after a question).
  int rank = 0;
  if (bestPlace(&rank) == now) {
    placed_ = now;
    placedRank_ = rank;
    return;
  }
  cancelPending();
}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  if (!isPending()) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    // A key the window takes as a shortcut (Ctrl and a digit) is asked about first: with a screen
    // reader, which holds each key press back until it has heard it, the shortcut has done its
    // work before the press arrives, and a return still pending would take the keyboard from it.
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
      cancelPending();
      break;
    case QEvent::Show: {
      const bool ours = watched == mark_.control || watched == mark_.list ||
                        std::any_of(mark_.ancestors.begin(), mark_.ancestors.end(),
                                    [watched](const QPointer<QWidget>& ancestor) { return ancestor == watched; });
      if (ours) schedulePlace();
      break;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace pelmora
