#pragma once

#include <QAccessibleWidget>

#include <utility>

class QDateTimeEdit;
class QLineEdit;

namespace pelmora {

// What a screen reader finds in a date or time field: a spin button whose text is what the field
// shows and whose value is the moment it holds, as a number. A reader speaks a step when that number
// changes; the stock spin box reports a date or time as no number at all, the same after every step,
// so a reader fell silent after the first one.
class DateTimeAccessible final : public QAccessibleWidget,
                                 public QAccessibleValueInterface,
                                 public QAccessibleTextInterface {
 public:
  explicit DateTimeAccessible(QDateTimeEdit* field);

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text kind) const override;

  // The value: seconds from the first moment the field can hold, exact as a double.
  QVariant currentValue() const override;
  void setCurrentValue(const QVariant& /*value*/) override {}
  QVariant maximumValue() const override;
  QVariant minimumValue() const override { return 0.0; }
  QVariant minimumStepSize() const override { return 1.0; }

  // The text, read only: what the field shows, and the part of it chosen (what a key typed replaces).
  void selection(int index, int* start, int* end) const override;
  int selectionCount() const override;
  void addSelection(int /*start*/, int /*end*/) override {}
  void removeSelection(int /*index*/) override {}
  void setSelection(int /*index*/, int /*start*/, int /*end*/) override {}
  int cursorPosition() const override;
  void setCursorPosition(int /*position*/) override {}
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int /*offset*/) const override { return {}; }
  int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
  void scrollToSubstring(int /*start*/, int /*end*/) override {}
  QString attributes(int /*offset*/, int* start, int* end) const override;

  // Installed once, for every TamselDateTimeField.
  static QAccessibleInterface* factory(const QString& className, QObject* object);

  // The text the field chose as the keyboard came in is shown to a reader as chosen only once the
  // reader has read the field's choice, and it is then told of it as a change. A reader notes what
  // is chosen as it takes the field and speaks a spin button's choice only when it changes after
  // that; told together with the focus, the choice was already there when the reader noted it, so
  // it was never heard.
  static void holdEntryChoice(QDateTimeEdit* field);

 private:
  QDateTimeEdit* field() const;
  const QLineEdit* edit() const;
  QString shown() const;
  // What the line edit has chosen now, as [start, end); start -1 for nothing.
  std::pair<int, int> chosen() const;
  // While the field holds the keyboard and the entry choice is still as it was made.
  bool holdsChoice() const;
  void releaseChoiceSoon() const;
  void releaseChoice();

  int heldStart_ = -1;
  int heldEnd_ = -1;
  mutable bool releasing_ = false;
};

}  // namespace pelmora
