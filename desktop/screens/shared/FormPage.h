#pragma once

#include "desktop/kit/TamselNavBar.h"
#include "desktop/screens/shared/ModalPresenter.h"

#include <QString>

#include <memory>

namespace pelmora {

// Lays a form over the window as a page titled `title`, with "Cancel" (the form's cancel) and a
// bold "Save" (the form's save step). The page's actions keep the form's holder alive as long as
// the page is there. `Form` is one of the form holders: save() and cancel().
template <class Form>
void presentFormPage(ModalPresenter& modal, const std::shared_ptr<Form>& form, QWidget* content, const QString& title) {
  auto* save = new NavBarTextButton(QStringLiteral("Save"), true, [form] { form->save(); });
  modal.present(
      content, title, QStringLiteral("Cancel"), [form] { form->cancel(); }, save);
}

}  // namespace pelmora
