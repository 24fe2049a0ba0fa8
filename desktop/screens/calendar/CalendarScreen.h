#pragma once

#include "desktop/screens/shared/FilledView.h"
#include "desktop/screens/shared/TabColumn.h"
#include "features/planner/calendar/CalendarViewModel.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <string>

namespace pelmora {

class TamselList;
class TamselScroll;

// The calendar tab: the "Calendar" bar with its plus button over a column listing the upcoming
// events, a spinner while they load, an error with "Retry", or an empty card. The keyboard in the
// column stays with it from one state to the next, as on the groceries tab.
class CalendarScreen final : public FilledView {
  Q_OBJECT

 public:
  CalendarScreen(std::function<void()> onAdd, std::function<void()> onRetry,
                 std::function<void(const std::string&)> onSelect, QWidget* parent = nullptr);

  void render(const CalendarViewModel& viewModel);

  TamselScroll* scroll() const { return scroll_; }

  // The line under an event's title: its date and time, whichever are there, joined by " · ".
  static QString subtitleOf(const CalendarEventRow& event);

 private:
  TamselList* eventList(const std::vector<CalendarEventRow>& events);

  std::function<void()> onAdd_;
  std::function<void()> onRetry_;
  std::function<void(const std::string&)> onSelect_;
  QWidget* addButton_ = nullptr;
  TamselScroll* scroll_;
  TabColumn rows_;
  // The one list, kept across renders; each render gives it the new events.
  QPointer<TamselList> list_;
};

}  // namespace pelmora
