#pragma once

#include "desktop/screens/shared/FormPage.h"
#include "desktop/screens/shared/HolderSupport.h"
#include "desktop/screens/shared/ModalPresenter.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace pelmora {

// The pages a planner tab lays over the window: each form the core opens from the tab, one at a
// time, with "Cancel" and "Save" on its bar (see presentFormPage). The tab's screen is their host.
class TabPages final {
 public:
  // The tab's makeNSView(): `screen` hosts the pages from now on, and `holder`'s delegate hears
  // didAppear() once the current call has returned.
  template <class Holder>
  QWidget* open(const std::shared_ptr<Holder>& holder, QWidget* screen) {
    modal_.setHost(screen);
    postDidAppear(holder);
    return screen;
  }

  // Lays the form of `child`, the view of a unit the tab opened, over the window as a page titled
  // `title`. `Form` is the desktop's holder of that unit (see childHolder); asking for its view also
  // tells its delegate the form appeared, where the form posts that.
  template <class Form, class Child>
  void show(const std::shared_ptr<Child>& child, const QString& title) {
    auto form = childHolder<Form>(child);
    if (!form) return;
    presentFormPage(modal_, form, form->makeNSView(), title);
  }

  void hide() { modal_.dismiss(); }

  ModalPresenter& modal() { return modal_; }

 private:
  ModalPresenter modal_;
};

}  // namespace pelmora
