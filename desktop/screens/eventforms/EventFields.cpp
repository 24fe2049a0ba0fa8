#include "desktop/screens/eventforms/EventFields.h"

#include "desktop/kit/PinEdges.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselDateTimeField.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselToggle.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

namespace {

// Whether a render's value may be put in the picker, given the values the user sent and not yet
// seen echoed (which it updates). An echo of the user's own value clears it and all before it; the
// picker takes it only when no later one is still on its way. Any other value is the core's own.
template <typename Value>
bool takesRendered(std::vector<Value>& sent, const Value& rendered) {
  const auto echo = std::find(sent.begin(), sent.end(), rendered);
  if (echo == sent.end()) {
    sent.clear();
    return true;
  }
  sent.erase(sent.begin(), echo + 1);
  return sent.empty();
}

// The core holds whole minutes.
QTime minuteOf(const QTime& time) { return QTime(time.hour(), time.minute()); }

}  // namespace

EventFields::EventFields(QWidget* parent)
    : QWidget(parent),
      title_(new TamselFormField(QStringLiteral("Title"), QStringLiteral("e.g. Dentist"), QString())),
      notes_(new TamselFormField(QStringLiteral("Notes (optional)"), QString(), QString())),
      datePicker_(new TamselDateTimeField(TamselDateTimeKind::date)),
      timePicker_(new TamselDateTimeField(TamselDateTimeKind::time)),
      allDay_(new TamselToggle(false, {}, QStringLiteral("All day"))) {
  datePicker_->setDate(QDate::currentDate());
  // An event is planned: a date typed without its year is the next such day.
  datePicker_->setYearLeftOut(YearLeftOut::ahead);
  timePicker_->setTime(QTime::currentTime());
  datePicker_->setObjectName(QStringLiteral("Date"));
  datePicker_->setAccessibleName(QStringLiteral("Date"));
  timePicker_->setObjectName(QStringLiteral("Time"));
  timePicker_->setAccessibleName(QStringLiteral("Time"));
  allDay_->setObjectName(QStringLiteral("All day"));
  connect(datePicker_, &QDateTimeEdit::dateChanged, this, [this] {
    dateChanged();
    emit pickersEdited();
  });
  connect(timePicker_, &QDateTimeEdit::timeChanged, this, [this] {
    timeChanged();
    emit pickersEdited();
  });
  QPointer<EventFields> self(this);
  allDay_->setOnChange([self](bool on) {
    if (self == nullptr) return;
    if (self->onAllDay) self->onAllDay(on);
    emit self->pickersEdited();
  });

  auto* stack = new QVBoxLayout;
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  stack->addWidget(title_);
  stack->addWidget(notes_);
  stack->addWidget(labelledRow(QStringLiteral("Date"), datePicker_), 0, Qt::AlignLeft);
  stack->addWidget(labelledRow(QStringLiteral("Time"), timePicker_), 0, Qt::AlignLeft);
  stack->addWidget(labelledRow(QStringLiteral("All day"), allDay_), 0, Qt::AlignLeft);
  setLayout(stack);
}

QWidget* EventFields::labelledRow(const QString& text, QWidget* control) {
  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  line->addWidget(new TamselLabel(text, TamselFont::system(14), Tamsel::inkSoft()), 0, Qt::AlignVCenter);
  line->addWidget(control, 0, Qt::AlignVCenter);
  return row;
}

std::string EventFields::titleText() const { return title_->input()->field()->text().toStdString(); }

std::string EventFields::notesText() const { return notes_->input()->field()->text().toStdString(); }

void EventFields::dateChanged() {
  const QDate date = datePicker_->date();
  if (onDate) {
    sentDates_.push_back(date);
    onDate(date.year(), date.month(), date.day());
  }
}

void EventFields::timeChanged() {
  const QTime time = timePicker_->time();
  if (onTime) {
    sentTimes_.push_back(minuteOf(time));
    onTime(time.hour(), time.minute());
  }
}

void EventFields::watchWith(FormErrorLine& line) {
  line.watch(title_->input()->field());
  line.watch(notes_->input()->field());
  line.watch(this, &EventFields::pickersEdited);
  line.watchReading(datePicker_);
  line.watchReading(timePicker_);
}

void EventFields::pushCurrent() {
  dateChanged();
  timeChanged();
  if (onAllDay) {
    onAllDay(allDay_->isOn());
  }
}

void EventFields::show(std::int32_t year, std::int32_t month, std::int32_t day, std::int32_t hour, std::int32_t minute,
                       bool allDay) {
  const QDate date(year, month, day);
  const QTime time(hour, minute);
  if (date.isValid() && time.isValid()) {
    // Only a changed value is set: a picker the user is typing in keeps its cursor.
    const QSignalBlocker quietDate(datePicker_);
    const QSignalBlocker quietTime(timePicker_);
    if (takesRendered(sentDates_, date) && datePicker_->date() != date) {
      datePicker_->setDate(date);
    }
    if (takesRendered(sentTimes_, time) && minuteOf(timePicker_->time()) != time) {
      timePicker_->setTime(time);
    }
  }
  if (allDay_->isOn() != allDay) {
    allDay_->setOn(allDay);
    allDay_->update();
  }
}

}  // namespace pelmora
