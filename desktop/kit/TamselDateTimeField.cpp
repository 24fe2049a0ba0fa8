#include "desktop/kit/TamselDateTimeField.h"

#include "desktop/kit/AltChordWatcher.h"
#include "desktop/kit/AltReleaseTaker.h"
#include "desktop/kit/DateTimeAccessible.h"
#include "desktop/kit/SymbolImages.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselField.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "platform/time/TypedDateTime.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCalendarWidget>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace pelmora {

namespace {

constexpr int kInset = 12;
constexpr int kButtonWidth = 36;
constexpr qreal kSymbolSize = 18;
constexpr int kTextSize = 16;

// The widest text each kind shows, for the size it asks for.
QString widestText(TamselDateTimeKind kind) {
  return kind == TamselDateTimeKind::date ? QStringLiteral("Sep 30, 0000") : QStringLiteral("12:00 PM");
}

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Mode_switch:
      return true;
    default:
      return false;
  }
}

// "Tuesday, December 15, 2026": a day as a reader speaks it in the month.
QString spokenDate(const QDate& day) {
  return QLocale(QLocale::English).toString(day, QStringLiteral("dddd, MMMM d, yyyy"));
}

bool opensCalendar(const QKeyEvent* event) {
  const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
  return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
         (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// More than one part typed at once ("Mar 3", "3/4", "2:30", "7p"): a whole value, not one part.
bool holdsSeveralParts(const QString& text) {
  static const QRegularExpression part(QStringLiteral("[A-Za-z]+|[0-9]+"));
  auto parts = part.globalMatch(text);
  int count = 0;
  for (; parts.hasNext() && count < 2; ++count) parts.next();
  return count == 2;
}

// Every date the service stores can be shown and chosen.
const QDate& firstDate() {
  static const QDate first(1, 1, 1);
  return first;
}

const QDate& lastDate() {
  static const QDate last(9999, 12, 31);
  return last;
}

}  // namespace

TamselDateTimeField::TamselDateTimeField(TamselDateTimeKind kind, QWidget* parent)
    : QDateTimeEdit(parent), kind_(kind) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    QAccessible::installFactory(&DateTimeAccessible::factory);
    QCoreApplication::instance()->installNativeEventFilter(new AltChordWatcher(QCoreApplication::instance()));
  });
  // The stock edit starts far later than year 1 and would clamp an older date without a word.
  setDateTimeRange(QDateTime(firstDate(), QTime(0, 0)), QDateTime(lastDate(), QTime(23, 59, 59, 999)));
  setDisplayFormat(kind == TamselDateTimeKind::date ? QStringLiteral("MMM d, yyyy") : QStringLiteral("h:mm AP"));
  setFrame(false);
  setButtonSymbols(QAbstractSpinBox::NoButtons);
  setFont(TamselFont::system(kTextSize).font);
  setAttribute(Qt::WA_MacShowFocusRect, false);
  QLineEdit* edit = lineEdit();
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, TamselShade::clear());
  palette.setColor(QPalette::Window, TamselShade::clear());
  palette.setColor(QPalette::Text, Tamsel::ink());
  edit->setPalette(palette);
  edit->setAutoFillBackground(false);
  edit->setTextMargins(0, 0, 0, 0);
  edit->installEventFilter(this);
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Whoever watches the line edit hears of its end, typed text or not.
TamselDateTimeField::~TamselDateTimeField() { lineEdit()->blockSignals(false); }

int TamselDateTimeField::trailingRoom() const { return kind_ == TamselDateTimeKind::date ? kButtonWidth : kInset; }

QRect TamselDateTimeField::calendarButtonRect() const {
  if (kind_ != TamselDateTimeKind::date) return {};
  return {width() - kButtonWidth, 0, kButtonWidth, height()};
}

QSize TamselDateTimeField::sizeHint() const {
  const qreal text = TamselLabel::textWidth(widestText(kind_), TamselFont::system(kTextSize));
  return {kInset + int(std::ceil(text)) + 6 + trailingRoom(), kHeight};
}

QSize TamselDateTimeField::minimumSizeHint() const { return sizeHint(); }

void TamselDateTimeField::placeEditor() {
  lineEdit()->setGeometry(QRect(kInset, 0, std::max(0, width() - kInset - trailingRoom()), height()));
}

void TamselDateTimeField::resizeEvent(QResizeEvent* event) {
  QDateTimeEdit::resizeEvent(event);
  placeEditor();
}

void TamselDateTimeField::showEvent(QShowEvent* event) {
  QDateTimeEdit::showEvent(event);
  placeEditor();
}

// The stock edit lays its text out again when its style or font changes; the box keeps its own.
void TamselDateTimeField::changeEvent(QEvent* event) {
  QDateTimeEdit::changeEvent(event);
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) placeEditor();
}

void TamselDateTimeField::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  TamselPaint::panel(painter, QRectF(rect()), 5, Tamsel::panel(), refused_ ? Tamsel::danger() : Tamsel::inputLine());
  if (kind_ == TamselDateTimeKind::date) {
    const QRect button = calendarButtonRect();
    const QColor tint = isEnabled() ? Tamsel::link() : Tamsel::muted();
    const QPixmap symbol = SymbolImages::pixmap(QStringLiteral("calendar"),
                                                SymbolStyle{kSymbolSize, QFont::Normal, tint}, devicePixelRatioF());
    const QSizeF size = symbol.deviceIndependentSize();
    painter.drawPixmap(QPointF(button.center().x() + 1 - size.width() / 2, button.center().y() + 1 - size.height() / 2),
                       symbol);
  }
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()).adjusted(1, 1, -1, -1), 4);
}

void TamselDateTimeField::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && calendarButtonRect().contains(event->position().toPoint())) {
    event->accept();
    openCalendar();
    return;
  }
  // A click chooses where it lands, not what Tab would have.
  entryPart_ = -1;
  QDateTimeEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || typing_) return;
  // A click beside the text (in the box's margin) goes to the part nearest to it.
  QLineEdit* edit = lineEdit();
  edit->setCursorPosition(edit->cursorPositionAt(edit->mapFrom(this, event->position().toPoint())));
  selectPartAtCursor();
}

bool TamselDateTimeField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress) entryPart_ = -1;
  // A click in the text puts the keyboard in the part clicked, that part selected, so what is typed
  // next replaces it rather than going in between its digits. A drag keeps the text it selected.
  if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !lineEdit()->hasSelectedText() && !typing_) {
    selectPartAtCursor();
  }
  return QDateTimeEdit::eventFilter(watched, event);
}

void TamselDateTimeField::selectPartAtCursor() {
  run_.clear();
  setSelectedSection(currentSection());
  tellSelection();
}

// A reader hears what is chosen, and so what the next key typed replaces.
void TamselDateTimeField::tellSelection() {
  const QLineEdit* edit = lineEdit();
  const int start = edit->selectionStart();
  const int end = start < 0 ? edit->cursorPosition() : start + static_cast<int>(edit->selectedText().size());
  TamselAccessible::announceTextSelection(this, start < 0 ? end : start, end);
}

QString TamselDateTimeField::refusal() const {
  if (!refused_) return {};
  const QString typed = lineEdit()->text().trimmed();
  return kind_ == TamselDateTimeKind::date
             ? QStringLiteral(
                   "Can't read \u201c%1\u201d as a date. Type a date such as Dec 31, 2026, 12/31/2026 or "
                   "2026-12-31.")
                   .arg(typed)
             : QStringLiteral("Can't read \u201c%1\u201d as a time. Type a time such as 2:30 PM, 2:30p or 14:30.")
                   .arg(typed);
}

// While a typed text is shown it stands for its own value; any other value put in replaces it.
QString TamselDateTimeField::textFromDateTime(const QDateTime& value) const {
  if (typing_ && value == typedValue_) return lineEdit()->text();
  if (typing_) {
    typing_ = false;
    lineEdit()->blockSignals(false);
    const_cast<TamselDateTimeField*>(this)->markRefused(false);
  }
  return QDateTimeEdit::textFromDateTime(value);
}

// Any text may be typed; only the text of the value held is the stock edit's to read.
QValidator::State TamselDateTimeField::validate(QString& text, int& position) const {
  // A pasted date is one line, as every one-line field's text is.
  turnLineBreaksIntoSpaces(text, position);
  if (typing_ || text != QDateTimeEdit::textFromDateTime(dateTime())) return QValidator::Intermediate;
  return QDateTimeEdit::validate(text, position);
}

void TamselDateTimeField::fixup(QString& text) const {
  if (!typing_) QDateTimeEdit::fixup(text);
}

std::optional<QDateTime> TamselDateTimeField::reading() const {
  const QDate today = QDate::currentDate();
  auto read = [&](const QString& text) -> std::optional<QDateTime> {
    const std::string typed = text.toStdString();
    if (kind_ == TamselDateTimeKind::date) {
      const auto day = readTypedDate(typed, TypedDate{today.year(), today.month(), today.day()}, yearLeftOut_);
      if (!day) return std::nullopt;
      return QDateTime(QDate(day->year, day->month, day->day), time());
    }
    const auto clock = readTypedTime(typed);
    if (!clock) return std::nullopt;
    return QDateTime(date(), QTime(clock->hour, clock->minute));
  };
  // A click chose a part and a whole value was typed there at once: "Mar 3" over the "Feb" of
  // "Feb 30" is Mar 3, not the "Mar 3 30" it makes with the parts around it. A part alone ("12"
  // over the minutes) is that part of the text shown.
  if (holdsSeveralParts(run_)) {
    if (auto value = read(run_)) return value;
  }
  if (auto value = read(lineEdit()->text())) return value;
  if (!run_.isEmpty()) return read(run_);
  return std::nullopt;
}

bool TamselDateTimeField::editsText(const QKeyEvent* event) const {
  if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
      event->matches(QKeySequence::Redo)) {
    return true;
  }
  if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
  const auto modifiers = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const QString text = event->text();
  return modifiers == Qt::NoModifier && !text.isEmpty() && text.front().isPrint();
}

void TamselDateTimeField::beginTyping() {
  if (typing_) return;
  typing_ = true;
  before_ = dateTime();
  typedValue_ = before_;
  lineEdit()->blockSignals(true);
}

// Each change of the typed text: the field holds what it reads as, or the value from before.
void TamselDateTimeField::typedTextChanged() {
  markRefused(false);
  typedValue_ = reading().value_or(before_);
  if (typedValue_ != dateTime()) setDateTime(typedValue_);
}

void TamselDateTimeField::dropTyped() {
  if (!typing_) return;
  typing_ = false;
  lineEdit()->blockSignals(false);
  markRefused(false);
  // The same value again: the stock edit shows it as it shows every value.
  setDateTime(dateTime());
}

bool TamselDateTimeField::readTyped() {
  if (!typing_) return true;
  const auto value = reading();
  if (!value) {
    markRefused(true);
    return false;
  }
  typedValue_ = *value;
  setDateTime(*value);
  dropTyped();
  return true;
}

void TamselDateTimeField::markRefused(bool refused) {
  if (refused_ == refused) return;
  refused_ = refused;
  setAccessibleDescription(refusal());
  QAccessibleEvent described(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&described);
  update();
  if (!refused) return;
  // Said where the field stands: on its form's error line, or else to a reader from here.
  if (isSignalConnected(QMetaMethod::fromSignal(&TamselDateTimeField::refused))) {
    emit this->refused(refusal());
  } else {
    TamselLabel::speak(window(), refusal());
  }
}

void TamselDateTimeField::keyPressEvent(QKeyEvent* event) {
  // A key typed before the text was chosen on entry acts on it chosen.
  chooseOnEntry();
  if (kind_ == TamselDateTimeKind::date && opensCalendar(event)) {
    event->accept();
    if (event->modifiers() & Qt::AltModifier) AltReleaseTaker::take();
    openCalendar();
    return;
  }
  if (editsText(event)) {
    // The text is the user's to write as they like; the stock edit reads no part of it on the way
    // (it went on to the next part on a separator, and made a value of a part typed so far).
    if (isReadOnly()) {
      QDateTimeEdit::keyPressEvent(event);
      return;
    }
    const QString before = lineEdit()->text();
    beginTyping();
    QAbstractSpinBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Backspace) {
      run_.chop(1);
    } else if (event->text().size() == 1 && event->text().front().isPrint()) {
      run_ += event->text();
    } else {
      run_.clear();
    }
    if (lineEdit()->text() != before) typedTextChanged();
    return;
  }
  if (TamselFocus::isReturn(event) && !readTyped()) {
    // Taken here: the form must not act on a date it cannot read.
    event->accept();
    return;
  }
  const bool across = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
  const bool moves = across || event->key() == Qt::Key_Home || event->key() == Qt::Key_End;
  if (typing_ && moves) {
    // Within a typed text the cursor goes a character at a time, as in any text.
    QAbstractSpinBox::keyPressEvent(event);
    return;
  }
  if (across && TamselFocus::arrowStep(event) != 0) {
    // A part at a time, not a character: the parts are what Up and Down step.
    event->accept();
    run_.clear();
    goToPart(std::clamp(currentSectionIndex() + TamselFocus::arrowStep(event), 0, sectionCount() - 1));
    return;
  }
  // Shift going down for a capital or a colon is part of the typing, not a move away from it.
  if (!isModifierKey(event->key())) run_.clear();
  QDateTimeEdit::keyPressEvent(event);
}

void TamselDateTimeField::goToPart(int index) {
  setCurrentSectionIndex(index);
  setSelectedSection(sectionAt(index));
  tellSelection();
}

bool TamselDateTimeField::focusNextPrevChild(bool next) {
  // The stock edit walks its parts with Tab; here Tab goes on to the next control.
  return QWidget::focusNextPrevChild(next);
}

QAbstractSpinBox::StepEnabled TamselDateTimeField::stepEnabled() const {
  if (isReadOnly() || !isEnabled()) {
    return StepNone;
  }
  // Every part steps from any value: a step past its end carries into the next part.
  return StepUpEnabled | StepDownEnabled;
}

void TamselDateTimeField::stepBy(int steps) {
  // A step goes from what the field shows: a typed text is read first, and one it cannot read
  // is not stepped from the value it replaced.
  if (!readTyped()) return;
  const Section part = currentSection();
  const QDateTime now = dateTime();
  // A time keeps its day: stepping past midnight goes round the clock.
  auto clock = [&now](int seconds) { return QDateTime(now.date(), now.time().addSecs(seconds)); };
  QDateTime next;
  switch (part) {
    case DaySection:
      next = now.addDays(steps);
      break;
    case MonthSection:
      next = now.addMonths(steps);
      break;
    case YearSection:
      next = now.addYears(steps);
      break;
    case HourSection:
      next = clock(steps * 3600);
      break;
    case MinuteSection:
      next = clock(steps * 60);
      break;
    case AmPmSection:
      next = clock(steps * 12 * 3600);
      break;
    default:
      QDateTimeEdit::stepBy(steps);
      return;
  }
  if (!next.isValid() || next < minimumDateTime() || next > maximumDateTime()) {
    return;
  }
  setDateTime(next);
  setCurrentSection(part);
  setSelectedSection(part);
  tellSelection();
}

void TamselDateTimeField::focusInEvent(QFocusEvent* event) {
  run_.clear();
  TamselFocus::noteFocusIn(*this, event->reason());
  // A click chooses where it lands. Back from a menu or another window, a typed text goes on as it
  // was left. Any other way in (Tab, Shift+Tab, a refusal or a closing page putting the keyboard
  // back) chooses the whole text: the stock edit chose only the first part, so "Mar 3" typed over
  // the "Feb" of "Feb 30" made "Mar 3 30".
  const Qt::FocusReason reason = event->reason();
  const bool resumes = typing_ && (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason);
  if (reason == Qt::MouseFocusReason || resumes) {
    QDateTimeEdit::focusInEvent(event);
    update();
    return;
  }
  // A screen reader is told of the focus once this returns. A caret or selection moved before
  // that made it take the field as its place without a word and then pass over the focus itself;
  // so the stock edit comes in here as on a click, which moves nothing, and the text is chosen
  // right after (or at the first key, whichever comes first).
  QFocusEvent still(event->type(), Qt::MouseFocusReason);
  QDateTimeEdit::focusInEvent(&still);
  entryPart_ = reason == Qt::BacktabFocusReason ? sectionCount() - 1 : 0;
  QMetaObject::invokeMethod(this, &TamselDateTimeField::chooseOnEntry, Qt::QueuedConnection);
  update();
}

void TamselDateTimeField::takeBackKeyboard() {
  if (!hasFocus()) {
    setFocus(Qt::OtherFocusReason);
    return;
  }
  run_.clear();
  entryPart_ = 0;
  chooseOnEntry();
}

// Come in other than by a click, the whole text is chosen: what is typed replaces it, and Up and
// Down still step the part the stock edit chooses (the first, or the last coming back).
void TamselDateTimeField::chooseOnEntry() {
  const int part = std::exchange(entryPart_, -1);
  if (part < 0 || !hasFocus()) return;
  const int last = std::max(0, sectionCount() - 1);
  setSelectedSection(sectionAt(std::clamp(part, 0, last)));
  // The stock edit steps the part its caret is in: the whole text is chosen with the caret at the
  // chosen part's end of it (the start for the first part), not always at the end.
  const int length = static_cast<int>(lineEdit()->text().size());
  if (part >= last) {
    lineEdit()->setSelection(0, length);
  } else {
    lineEdit()->setSelection(length, -length);
  }
  DateTimeAccessible::holdEntryChoice(this);
}

void TamselDateTimeField::focusOutEvent(QFocusEvent* event) {
  entryPart_ = -1;
  // The keyboard leaving for another control ends the typing; a menu or another window taking
  // it for a while does not.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) readTyped();
  QDateTimeEdit::focusOutEvent(event);
  update();
}

void TamselDateTimeField::openCalendar() {
  if (kind_ != TamselDateTimeKind::date || !isEnabled() || isReadOnly() || calendar_ != nullptr) return;
  // The month opens on what the field shows: a typed date is read first (one that cannot be read
  // stays marked, and the month opens on the date held).
  readTyped();
  auto* month = new QCalendarWidget(this);
  month->setObjectName(QStringLiteral("calendar"));
  month->setWindowFlags(Qt::Popup);
  month->setAttribute(Qt::WA_DeleteOnClose);
  month->setFont(TamselFont::system(13).font);
  month->setDateRange(firstDate(), lastDate());
  month->setSelectedDate(date());
  month->setGridVisible(false);
  month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // A reader hears a date, not a grid: what the month is for and how to move in it on opening, and
  // the whole day (weekday, month, day and year) wherever the keyboard moves it.
  auto* days = month->findChild<QAbstractItemView*>();
  const auto sayDay = [month, days](const QString& before) {
    const QString day = spokenDate(month->selectedDate());
    if (days != nullptr) days->setAccessibleName(day);
    TamselLabel::speak(month, before + day);
  };
  month->setAccessibleName(QStringLiteral("Choose a date"));
  month->setAccessibleDescription(
      QStringLiteral("Arrows move a day or a week, Page Up and Page Down a month, Return chooses, Escape closes."));
  connect(month, &QCalendarWidget::selectionChanged, month, [sayDay] { sayDay(QString()); });
  // Picking a day (a click, or Return on the chosen one) sets it, as if typed, and closes the month.
  connect(month, &QCalendarWidget::activated, this, [this, month](QDate day) {
    dropTyped();
    setDate(day);
    month->close();
    TamselLabel::speak(window(), spokenDate(day) + QStringLiteral(" chosen"));
  });
  connect(month, &QCalendarWidget::clicked, this, [this, month](QDate day) {
    dropTyped();
    setDate(day);
    month->close();
  });
  calendar_ = month;
  month->adjustSize();
  month->move(mapToGlobal(QPoint(0, height() + 4)));
  month->show();
  month->setFocus(Qt::PopupFocusReason);
  sayDay(QStringLiteral("Choose a date. Arrows move a day, Page Up and Page Down a month. "));
}

}  // namespace pelmora
