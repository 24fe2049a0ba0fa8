/*
 * Exposes a date-time field to assistive technology as a spin box, with a numeric value and a
 * read-only text interface. The value counts seconds from a fixed moment. The selection comes from
 * the field's inner line edit. An entry selection recorded by `holdEntryChoice` is hidden from the
 * first selection query. That query queues `releaseChoice`, which then announces the selection as
 * a change if it is still unchanged.
 */
#include "desktop/kit/DateTimeAccessible.h"

#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselDateTimeField.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>

#include <tuple>

namespace pelmora {

namespace {

double secondsOf(const QDateTime& moment) {
  // The reference moment is 0001-01-01 00:00, built once. Each date-time is measured from it, so a
  // later moment always gives a larger number.
  static const QDateTime first(QDate(1, 1, 1), QTime(0, 0));
  return static_cast<double>(first.secsTo(moment));
}

}  // namespace

DateTimeAccessible::DateTimeAccessible(QDateTimeEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {}

void* DateTimeAccessible::interface_cast(QAccessible::InterfaceType type) {
  // Static casts adjust the pointer to the requested base within this multiply inherited object.
  if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString DateTimeAccessible::text(QAccessible::Text kind) const {
  return kind == QAccessible::Value ? shown() : QAccessibleWidget::text(kind);
}

QVariant DateTimeAccessible::currentValue() const { return secondsOf(field()->dateTime()); }

QVariant DateTimeAccessible::maximumValue() const { return secondsOf(field()->maximumDateTime()); }

int DateTimeAccessible::cursorPosition() const { return edit() != nullptr ? edit()->cursorPosition() : 0; }

int DateTimeAccessible::selectionCount() const {
  // While the entry choice is held, no selection is reported, and its announcement is queued.
  if (holdsChoice()) {
    releaseChoiceSoon();
    return 0;
  }
  return chosen().first >= 0 ? 1 : 0;
}

void DateTimeAccessible::selection(int index, int* start, int* end) const {
  *start = *end = 0;
  // The outputs are zeroed first, so a bad index or no selection leaves 0,0. The `selectionCount`
  // call may itself queue the release.
  if (index != 0 || selectionCount() == 0) return;
  std::tie(*start, *end) = chosen();
}

std::pair<int, int> DateTimeAccessible::chosen() const {
  // There is no line edit or no selected text, so nothing is chosen.
  if (edit() == nullptr || !edit()->hasSelectedText()) return {-1, -1};
  const int start = edit()->selectionStart();
  return {start, start + static_cast<int>(edit()->selectedText().size())};
}

bool DateTimeAccessible::holdsChoice() const {
  // This is true only while the field has focus and the selection still matches the recorded one.
  return heldStart_ >= 0 && field()->hasFocus() && chosen() == std::pair(heldStart_, heldEnd_);
}

void DateTimeAccessible::holdEntryChoice(QDateTimeEdit* field) {
  // A field without this interface records nothing.
  auto* face = dynamic_cast<DateTimeAccessible*>(QAccessible::queryAccessibleInterface(field));
  if (face == nullptr) return;
  std::tie(face->heldStart_, face->heldEnd_) = face->chosen();
}

// Told on the next turn, after the reader's read has been answered.
void DateTimeAccessible::releaseChoiceSoon() const {
  // `releasing_` ensures only one release is queued per turn.
  if (releasing_) return;
  releasing_ = true;
  QMetaObject::invokeMethod(
      field(),
      [held = QPointer<QDateTimeEdit>(field())] {
        // The interface is looked up again on the next turn, rather than capturing `this`.
        // `QPointer` yields null if the field was deleted in the meantime.
        auto* face = dynamic_cast<DateTimeAccessible*>(QAccessible::queryAccessibleInterface(held.data()));
        if (face != nullptr) face->releaseChoice();
      },
      Qt::QueuedConnection);
}

void DateTimeAccessible::releaseChoice() {
  releasing_ = false;
  const bool held = holdsChoice();
  // The held range is cleared before announcing, so later selection queries report the selection
  // normally.
  heldStart_ = heldEnd_ = -1;
  if (held) TamselAccessible::announceTextSelection(field(), chosen().first, chosen().second);
}

QString DateTimeAccessible::attributes(int /*offset*/, int* start, int* end) const {
  *start = 0;
  *end = characterCount();
  return {};
}

QAccessibleInterface* DateTimeAccessible::factory(const QString& /*className*/, QObject* object) {
  auto* field = qobject_cast<TamselDateTimeField*>(object);
  // Other objects get null, so other factories can handle them.
  return field != nullptr ? new DateTimeAccessible(field) : nullptr;
}

QDateTimeEdit* DateTimeAccessible::field() const { return static_cast<QDateTimeEdit*>(widget()); }

// The first `QLineEdit` child of the field, or null if there is none.
const QLineEdit* DateTimeAccessible::edit() const { return field()->findChild<QLineEdit*>(); }

QString DateTimeAccessible::shown() const { return field()->text(); }

}  // namespace pelmora
