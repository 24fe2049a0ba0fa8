/*
 * Builds the location consent alert, parents it to the window the user is at, and turns the button
 * that closed it into a yes or no for the caller's answer callback. The callback runs from the
 * alert's finished signal, so it fires once per alert, and only the Allow button yields true.
 */
#include "desktop/host/LocationConsentPrompt.h"

#include "desktop/kit/TamselAlert.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace pelmora {

namespace {

// The window the prompt belongs to: the active one, else the first visible top-level window.
QWidget* promptParent() {
  if (QWidget* active = QApplication::activeWindow()) {
    return active;
  }
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->isWindow()) {
      return widget;
    }
  }
  // No visible window: the alert is then made without a parent.
  return nullptr;
}

}  // namespace

void MessageBoxConsentPrompt::ask(Answer answer) {
  auto* box = new TamselAlert(
      TamselAlertStyle::informational, QStringLiteral("Allow Pelmora to use location access?"),
      QStringLiteral(
          "Pelmora uses it to show your household on the map. On this computer it never reads your own position."),
      promptParent());
  box->setObjectName(QStringLiteral("location.consent"));
  // The alert frees itself once closed, so ask() keeps no pointer to it.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("Location Access"));
  TamselButton* allow = box->addButton(QStringLiteral("Allow"), TamselButtonVariant::primary);
  box->setCancelButton(box->addButton(QString::fromUtf8("Don\u2019t Allow")));
  allow->setObjectName(QStringLiteral("location.consent.allow"));
  // Escape and closing the alert without choosing count as "Don't Allow".
  QObject::connect(box, &QDialog::finished, box,
                   [box, allow, answer = std::move(answer)](int) { answer(box->clickedButton() == allow); });
  FocusReturn::openQuestion(box);
}

}  // namespace pelmora
