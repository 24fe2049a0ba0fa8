/*
 * Gives marked line edits an accessibility object of their own, exposing their text, caret and
 * selection to screen readers and letting those readers edit it. makeFieldAccessible installs the
 * factory once and tags each edit with a property. fieldFactory answers only for tagged line edits
 * and returns null for everything else, so Qt falls back to its own interfaces. Every query reads
 * or writes the wrapped QLineEdit as it stands, with nothing cached.
 */
#include "desktop/kit/TamselFieldAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QVariant>

#include <mutex>

namespace pelmora {

namespace {

const char* const kFieldMark = "pelmora.kitField";

class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(QLineEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The text and editable-text interfaces are this same object; any other kind goes to the base.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // Read-only and editable always come out opposite, and any echo mode other than Normal reports a
  // password edit.
  QAccessible::State state() const override {
    QAccessible::State result = QAccessibleWidget::state();
    result.readOnly = edit()->isReadOnly();
    result.editable = !edit()->isReadOnly();
    result.passwordEdit = isMasked();
    result.selectableText = true;
    return result;
  }

  // The value is the displayed text, so a masked field yields its mask characters; an empty
  // description falls back to the placeholder.
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return edit()->displayText();
    QString own = QAccessibleWidget::text(kind);
    if (own.isEmpty() && kind == QAccessible::Description) own = edit()->placeholderText();
    return own;
  }

  void setText(QAccessible::Text kind, const QString& text) override {
    if (kind != QAccessible::Value) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    // A read-only edit ignores a value set this way.
    if (!edit()->isReadOnly()) edit()->setText(text);
  }

  // The text: nothing of a masked field, whose value says only how long it is.
  QString text(int start, int end) const override {
    // An inverted range gives empty text instead of handing mid a negative length.
    if (isMasked() || start > end) return {};
    return edit()->text().mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(edit()->text().size()); }

  // One run over the whole text, with no attributes: a reader that joins runs reads it all.
  QString attributes(int /*offset*/, int* start, int* end) const override {
    *start = 0;
    *end = characterCount();
    return {};
  }

  // A request made at the caret is turned into the edit's cursor position before the base splits
  // the text at the boundary.
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return QAccessibleTextInterface::textAtOffset(caretIfAsked(offset), boundary, start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return QAccessibleTextInterface::textBeforeOffset(caretIfAsked(offset), boundary, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start, int* end) const override {
    return QAccessibleTextInterface::textAfterOffset(caretIfAsked(offset), boundary, start, end);
  }

  int cursorPosition() const override { return edit()->cursorPosition(); }
  void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

  int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // Any index other than 0, or no selection, leaves the range at 0..0.
    if (index != 0 || !edit()->hasSelectedText()) return;
    *start = edit()->selectionStart();
    *end = *start + static_cast<int>(edit()->selectedText().size());
  }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  // QLineEdit takes a start and a length, hence end minus start.
  void setSelection(int index, int start, int end) override {
    if (index == 0) edit()->setSelection(start, end - start);
  }
  void removeSelection(int index) override {
    if (index == 0) edit()->deselect();
  }

  // Measured from the caret, which the edit places itself (scrolled text included).
  QRect characterRect(int offset) const override {
    const QString shown = edit()->displayText();
    // An offset equal to the length is allowed: the position just past the last character.
    if (offset < 0 || offset > shown.size()) return {};
    const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(edit()->font());
    // For example, with the caret at x 10 and the cursor at 2, offset 5 lies at 10 plus the width
    // of five characters minus the width of two.
    const int x = caret.left() + metrics.horizontalAdvance(shown.left(offset)) -
                  metrics.horizontalAdvance(shown.left(edit()->cursorPosition()));
    // Past the end there is no character, so the rectangle is one pixel wide.
    const int width = offset < shown.size() ? metrics.horizontalAdvance(shown.at(offset)) : 1;
    return QRect(edit()->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height()));
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
  }
  // Moving the cursor to the end and then to the start makes the edit scroll both into view where
  // the width allows, leaving the caret at the start.
  void scrollToSubstring(int start, int end) override {
    edit()->setCursorPosition(end);
    edit()->setCursorPosition(start);
  }

  // Deleting and inserting both go through replaceText, so the read-only and range checks live in
  // one place.
  void deleteText(int start, int end) override { replaceText(start, end, QString()); }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int start, int end, const QString& text) override {
    if (edit()->isReadOnly() || start < 0 || start > end) return;
    edit()->setText(edit()->text().replace(start, end - start, text));
  }

 private:
  QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
  bool isMasked() const { return edit()->echoMode() != QLineEdit::Normal; }
  // -2 stands for the caret.
  int caretIfAsked(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

QAccessibleInterface* fieldFactory(const QString& /*className*/, QObject* object) {
  auto* edit = qobject_cast<QLineEdit*>(object);
  if (edit == nullptr || !edit->property(kFieldMark).toBool()) return nullptr;
  return new FieldAccessible(edit);
}

}  // namespace

void makeFieldAccessible(QLineEdit* edit) {
  static std::once_flag installed;
  // The factory is process-wide, so it is installed once however many edits are tagged; the
  // property is what selects each edit.
  std::call_once(installed, [] { QAccessible::installFactory(&fieldFactory); });
  edit->setProperty(kFieldMark, true);
}

}  // namespace pelmora
