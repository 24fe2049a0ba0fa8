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
  // The child widgets assistive technology sees, in reading order, for a control that shows only
  // some of its children or not in the order they were made (a list's rows); unset, all of them.
  virtual std::optional<std::vector<QWidget*>> accessibleChildren() const { return std::nullopt; }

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

  // Tells a listening screen reader that the label or state changed.
  static void announceNameChange(QWidget* widget);
  static void announceStateChange(QWidget* widget);
  // Asks a screen reader to speak the widget now, as though it had just appeared. Readers speak
  // what an alert-role object says when it is shown, and nothing else reaches them unasked: an
  // alert event is dropped on its way, and a changed name or description carries no text.
  static void announceShown(QWidget* widget);
  // Called by an alert-role kit view as it is shown. Qt tells the bridge of every widget shown; a
  // sink (below) hears of it from here.
  static void alertShown(QWidget* widget);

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
