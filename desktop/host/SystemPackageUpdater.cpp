/*
 * Shows a window-modal alert saying that updates come from the system's packages.
 */
#include "desktop/host/SystemPackageUpdater.h"

#include "desktop/kit/TamselAlert.h"
#include "desktop/screens/shared/FocusReturn.h"

#include <QWidget>

namespace pelmora {

void SystemPackageUpdater::checkForUpdates(QWidget* window) {
  auto* box = new TamselAlert(
      TamselAlertStyle::informational, QStringLiteral("Pelmora is installed from your system\u2019s packages."),
      QStringLiteral("Updates to Pelmora arrive with your system\u2019s software updates."), window);
  box->setObjectName(QStringLiteral("updates"));
  // The box is on the heap and owned only by its parent window, so it deletes itself on close
  // instead of piling up on every check.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowTitle(QStringLiteral("Check for Updates"));
  // The single OK button is also the cancel button.
  box->setCancelButton(box->addButton(QStringLiteral("OK"), TamselButtonVariant::primary));
  FocusReturn::openQuestion(box);
}

}  // namespace pelmora
