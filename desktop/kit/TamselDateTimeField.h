#pragma once

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPointer>

#include "platform/time/TypedDateTime.h"

#include <optional>

namespace pelmora {

enum class TamselDateTimeKind { date, time };

// The kit's date or time input, in the look of its text field: a white rounded box 42 px high with
// a grey border, the kit's type, and the focus ring while the keyboard has it. The field is one Tab
// stop: Tab leaves it, Left and Right move between its parts (month, day, year; hour, minute, AM/PM),
// Up and Down step the part that holds the cursor, carrying into the next part as a calendar or a
// clock does (Up on December is January of the next year), and typing edits it. The date field carries a calendar
// button at its trailing end (Alt+Down and F4 press it too) that opens a month calendar under the
// field; choosing a day there sets the date. Every date from 0001-01-01 to 9999-12-31 can be shown
// and chosen: nothing the service stores is put back to a nearer date.
//
// What is typed is read whole, by the reader of typed dates and times (readTypedDate,
// readTypedTime): a date as "Dec 31, 2026", "12/31/2026", "2026-12-31", "31 Dec" and the other forms
// people write, a time as "2:30 PM", "7p", "14:30"; a date without its year is the nearest such day
// the way the field looks (setYearLeftOut: the next one, or the last one not in the future). However
// the keyboard comes in (Tab, Shift+Tab, a refusal putting it back, a page closing) the whole text is
// chosen, so what is typed replaces it, and a screen reader hears what is chosen; only a click
// chooses the part clicked, so what is typed replaces that part (and a whole date typed there at
// once is read as itself, not with the parts around it). The field shows what was typed, as typed, until
// the keyboard leaves it or Return is pressed; meanwhile the field holds the value the text reads
// as, or the one it held before while the text reads as none. A text that cannot be read stays
// shown, marked as an error (a red border; a reader hears what the field expects), and the field
// keeps the value it held before: nothing is ever put in its place. An hour typed without AM or PM
// is on the 24-hour clock ("17:30", and "12:30" after noon).
class TamselDateTimeField : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit TamselDateTimeField(TamselDateTimeKind kind, QWidget* parent = nullptr);
  ~TamselDateTimeField() override;

  // The open month calendar, if any.
  QCalendarWidget* calendar() const { return calendar_.data(); }
  void openCalendar();
  // Where the calendar button sits; empty for a time field.
  QRect calendarButtonRect() const;

  static constexpr int kHeight = 42;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  bool focusNextPrevChild(bool next) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 signals:
  // A text typed here could not be read, with what the field expects (as refusal()).
  void refused(const QString& message);

 public:
  // Reads what was typed, if anything: true when the field now holds what it shows, false when the
  // text cannot be read (it is then marked as refused).
  bool readTyped();
  // Whether the field shows a typed text it could not read, and what it says about it.
  bool isRefused() const { return refused_; }
  QString refusal() const;
  // Puts the keyboard back here to correct what was typed, the whole text chosen.
  void takeBackKeyboard();
  // Which way a date typed without its year goes from today; ahead unless told.
  void setYearLeftOut(YearLeftOut look) { yearLeftOut_ = look; }

 protected:
  QString textFromDateTime(const QDateTime& value) const override;
  QValidator::State validate(QString& text, int& position) const override;
  void fixup(QString& text) const override;

 private:
  void placeEditor();
  int trailingRoom() const;
  // What the text reads as now: the text shown, else what was typed since the keyboard came in.
  std::optional<QDateTime> reading() const;
  bool editsText(const QKeyEvent* event) const;
  void beginTyping();
  void typedTextChanged();
  void dropTyped();
  void markRefused(bool refused);
  void goToPart(int index);
  void selectPartAtCursor();
  void chooseOnEntry();
  void tellSelection();

  TamselDateTimeKind kind_;
  QPointer<QCalendarWidget> calendar_;
  // The field shows a text typed into it, not yet read whole; the line edit's signals are held
  // back meanwhile, so the stock edit neither reads it nor moves the cursor between its parts.
  // `mutable`: a value put in from elsewhere (a render, the calendar, a step), which the stock
  // edit asks the text of, replaces the typed text there.
  mutable bool typing_ = false;
  // The value the typed text stands for: what it reads as, or the value from before the typing.
  QDateTime typedValue_;
  QDateTime before_;
  // What was typed since the keyboard came in or a part was chosen.
  QString run_;
  bool refused_ = false;
  YearLeftOut yearLeftOut_ = YearLeftOut::ahead;
  // The part to choose once the keyboard has come in other than by a click, until it is chosen.
  int entryPart_ = -1;
};
}  // namespace pelmora
