#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

#include <memory>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace pelmora {

// What a drawn kit view tells assistive technology. Kit widgets that draw themselves inherit this
// next to QWidget; one accessibility factory turns any such widget into an interface that reads
// these answers live, so a changed title or value is what a screen reader hears next.
class TamselAccessible {
 public:
  TamselAccessible();
  virtual ~TamselAccessible();
  TamselAccessible(const TamselAccessible&) = delete;
  TamselAccessible& operator=(const TamselAccessible&) = delete;

  virtual QAccessible::Role accessibleRole() const = 0;
  virtual QString accessibleLabel() const = 0;
  virtual QString accessibleValue() const { return {}; }
  // What a reader speaks after the name: the rest of what the control shows. A description set on
  // the widget itself comes first.
  virtual QString accessibleDescription() const { return {}; }
  // True for the button Return answers.
  virtual bool accessibleDefault() const { return false; }
  // Set for controls with an on/off state.
  virtual std::optional<bool> accessibleChecked() const { return std::nullopt; }
  // Set for controls that are one of a set where one is chosen (the tabs of a tab list).
  virtual std::optional<bool> accessibleSelected() const { return std::nullopt; }
  // Controls that act when pressed by assistive technology return true when they acted.
  virtual bool hasAccessiblePress() const { return false; }
  virtual bool accessiblePress() { return false; }
  // A control with an on/off state whose press does something else (a row that checks its item
  // and opens it) flips the state by this one; assistive technology then offers both.
  virtual bool hasAccessibleToggle() const { return false; }
  virtual bool accessibleToggle() { return false; }
  // A control whose children stand for entries it holds, only some of which have a widget at a
  // time (a list's rows): how many entries there are, the widget now showing entry `index` (null
  // while it has none) and the entry a widget shows (-1 for none). Assistive technology sees every
  // entry, in order, so a reader counts the entries and not the widgets; an entry without a
  // widget is an empty list item, and one whose widget is not a list item itself (a row that is a
  // check box) is a list item holding it. Unset, the children are the child widgets.
  virtual std::optional<int> accessibleEntryCount() const { return std::nullopt; }
  virtual QWidget* accessibleEntryWidget(int /*index*/) const { return nullptr; }
  virtual int accessibleEntryIndex(const QWidget* /*widget*/) const { return -1; }

  // Parts the control draws that assistive technology sees as elements of their own (the
  // segments of a segmented control as tabs): each has a role, a label, a rectangle in the
  // widget, a selected state, and a press that chooses it.
  virtual int accessiblePartCount() const { return 0; }
  virtual QAccessible::Role accessiblePartRole(int /*index*/) const { return QAccessible::NoRole; }
  virtual QString accessiblePartLabel(int /*index*/) const { return {}; }
  virtual QString accessiblePartDescription(int /*index*/) const { return {}; }
  virtual QRect accessiblePartRect(int /*index*/) const { return {}; }
  virtual bool accessiblePartSelected(int /*index*/) const { return false; }
  virtual bool accessiblePartPress(int /*index*/) { return false; }

  // Tells a listening screen reader that the label changed.
  static void announceNameChange(QWidget* widget);
  // Tells a listening screen reader which states of the widget changed (checked, disabled, ...):
  // only those set in `changed`. A reader speaks a change of the object it is on.
  static void announceStateChange(QWidget* widget, const QAccessible::State& changed);
  static void announceCheckedChange(QWidget* widget);
  // Part `index` of a focused widget now holds the keyboard (the chosen segment): a reader moves
  // to it and speaks it, as it speaks a tab of a tab bar.
  static void announcePartFocus(QWidget* widget, int index);
  // The text chosen in a focused text control is now from `start` to `end` (the caret alone when
  // they are equal): a reader speaks what is chosen, which is what the next key typed replaces.
  static void announceTextSelection(QWidget* widget, int start, int end);

  // What a screen reader speaks unasked: a text that tells what just happened (an error, a result,
  // the value a key led to). It takes this role, and a reader speaks it each time it is shown.
  // Debian's reader speaks an object of this role as it appears wherever the keyboard is; it drops
  // an alert's appearing and every change of a name or description away from the keyboard.
  static constexpr QAccessible::Role kAnnouncedRole = QAccessible::Notification;
  // Asks a screen reader to speak an announced widget now, as though it had just appeared.
  static void announceShown(QWidget* widget);
  // Called by an announced kit view as it is shown. Qt tells the bridge of every widget shown; a
  // sink (below) hears of it from here.
  static void announcedShown(QWidget* widget);

  // Where the announcements go: the platform's bridge while a screen reader listens. A sink set
  // here (a test's listener) takes every announcement instead; an empty one restores the bridge.
  using AnnouncementSink = std::function<void(QAccessibleEvent& event)>;
  static void setAnnouncementSink(AnnouncementSink sink);

  // The interface reads through this handle; it is cleared first thing on destruction, so a
  // screen reader asking while the widget is torn down gets plain widget answers.
  const std::shared_ptr<TamselAccessible*>& handle() const { return handle_; }

 private:
  std::shared_ptr<TamselAccessible*> handle_;
};

}  // namespace pelmora
