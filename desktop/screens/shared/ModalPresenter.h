#pragma once

#include "desktop/kit/TamselNavScreen.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QScrollBar;

namespace pelmora {

// Shows one child page of a view holder over the whole content of the window (the side menu
// included): the child's view under a navigation bar whose back button asks the core to close it.
// At most one page at a time; the holder makes its presenter and gives it its own view as host in
// makeNSView(), so nothing can be presented before that.
//
// The page belongs to the holder: when the presenter goes away with its holder (the core dropped
// the parent unit while the page was shown), the page goes too instead of staying over the window.
//
// The keyboard: the page takes it as it opens (see focusFirstControl) and keeps it while shown
// (TamselNavScreen: Tab stays on the page, Escape is the back button, Return the bold trailing
// button); when the page goes, the keyboard goes back to where the page was opened from (see
// FocusReturn).
//
// What the page covers is hidden while it is shown: a screen reader then reads the page alone, and
// nothing under it is painted. Hidden, not taken down: it comes back as it was, scrolled where it was.
class ModalPresenter final {
 public:
  ModalPresenter() = default;
  ~ModalPresenter();
  ModalPresenter(const ModalPresenter&) = delete;
  ModalPresenter& operator=(const ModalPresenter&) = delete;

  void setHost(QWidget* host) { host_ = host; }
  QWidget* host() const { return host_.data(); }

  // `trailing` may be nothing; the page takes it, as it takes `content`.
  void present(QWidget* content, const QString& title, const QString& backTitle, std::function<void()> onBack,
               QWidget* trailing);
  void dismiss();

  // The page now shown, if any.
  TamselNavScreen* page() const { return overlay_.data(); }

 private:
  void hidePage();
  void coverSiblingsOf(QWidget* page);
  void uncover();

  QPointer<QWidget> host_;
  QPointer<TamselNavScreen> overlay_;
  FocusReturn::Mark opener_;
  QPointer<QWidget> coveredIn_;
  std::vector<QPointer<QWidget>> covered_;
  std::vector<std::pair<QPointer<QScrollBar>, int>> scrolled_;
};

// Where a page over the whole window goes: the window's content (a main window's central widget,
// else the window itself); the host itself when it is in no window.
QWidget* windowContentOf(QWidget* host);

// Gives the keyboard focus to where `page` starts, so a page that opens can be used from the
// keyboard at once: the control its content names as its focus proxy, else the first text field of
// its content, else the content's first Tab stop in reading order, else the page's first stop.
// True when the keyboard went into the content.
bool focusFirstControl(QWidget* page);

}  // namespace pelmora
