/*
 * Builds the alert with a destructive answer and Cancel and deletes it once closed. It reports
 * through `finished` whether the destructive button was the one clicked, then opens it through
 * `FocusReturn::openQuestion`, which marks the current focus and opens without blocking.
 */
#include "desktop/screens/shared/DestructiveQuestion.h"

#include "desktop/kit/TamselButton.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QDialog>
#include <QWidget>

#include <utility>

namespace pelmora {

TamselAlert* askDestructive(QWidget* anchor, const DestructiveQuestion& question,
                            std::function<void(bool confirmed)> answered) {
  auto* box = new TamselAlert(question.style, question.title, question.text, anchor);
  box->setObjectName(question.objectName);
  if (!question.windowTitle.isEmpty()) box->setWindowTitle(question.windowTitle);
  TamselButton* destroys = box->addButton(question.action, TamselButtonVariant::destructive);
  box->setCancelButton(box->addButton(QStringLiteral("Cancel")));
  box->setAttribute(Qt::WA_DeleteOnClose);
  // With `box` as the context, the connection ends when the alert is deleted.
  QObject::connect(box, &QDialog::finished, box, [box, destroys, answered = std::move(answered)](int) {
    // Any close other than the destructive button, Cancel included, reports false.
    if (answered) answered(box->clickedButton() == destroys);
  });
  FocusReturn::openQuestion(box);
  return box;
}

}  // namespace pelmora
