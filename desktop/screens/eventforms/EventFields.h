#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelmora {

class FormErrorLine;
class TamselDateTimeField;
class TamselFormField;
class TamselToggle;

// The inputs both event forms share: title, notes, date, time and the all-day switch. The date,
// time and switch live in the core: each change the user makes is reported at once through the
// callbacks, and show() draws back what the core holds without reporting anything. The title and
// notes are read only when saving.
//
// A picker being edited never loses input to a render: each render echoes a value the user sent,
// and while later values the user sent are still to be echoed, an earlier echo leaves the picker
// as the user left it (two quick Up presses move the date by two days). A value the user never
// sent is the core's own and is shown.
class EventFields final : public QWidget {
  Q_OBJECT

 public:
  explicit EventFields(QWidget* parent = nullptr);

  std::function<void(std::int32_t, std::int32_t, std::int32_t)> onDate;
  std::function<void(std::int32_t, std::int32_t)> onTime;
  std::function<void(bool)> onAllDay;

  TamselFormField* title() const { return title_; }
  TamselFormField* notes() const { return notes_; }
  TamselDateTimeField* datePicker() const { return datePicker_; }
  TamselDateTimeField* timePicker() const { return timePicker_; }
  TamselToggle* allDay() const { return allDay_; }

  std::string titleText() const;
  std::string notesText() const;

  // Lets any change the user makes (the title, the notes, the date, the time or the switch) take
  // `line`'s refusal away.
  void watchWith(FormErrorLine& line);
  // Reports every current value through the callbacks: date, time, then the switch.
  void pushCurrent();
  // Sets the pickers (when the numbers make a date and time) and the switch, reporting nothing.
  void show(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
            bool allDay);

 signals:
  // The user changed the date, the time or the switch; a render that draws the core's values does
  // not count.
  void pickersEdited();

 private:
  void dateChanged();
  void timeChanged();
  QWidget* labelledRow(const QString& text, QWidget* control);

  TamselFormField* title_;
  TamselFormField* notes_;
  TamselDateTimeField* datePicker_;
  TamselDateTimeField* timePicker_;
  // Values sent through onDate and onTime that no render has echoed yet, oldest first.
  std::vector<QDate> sentDates_;
  std::vector<QTime> sentTimes_;
  TamselToggle* allDay_;
};

}  // namespace pelmora
