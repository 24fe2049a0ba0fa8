#include "desktop/host/SystemPackageUpdater.h"

#include <QMessageBox>
#include <QWidget>

namespace pelmora {

void SystemPackageUpdater::checkForUpdates(QWidget* window) {
  auto* box = new QMessageBox(window);
  box->setObjectName(QStringLiteral("updates"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(QMessageBox::Information);
  box->setWindowTitle(QStringLiteral("Check for Updates"));
  box->setText(QStringLiteral("Pelmora is installed from your system\u2019s packages."));
  box->setInformativeText(QStringLiteral("Updates to Pelmora arrive with your system\u2019s software updates."));
  box->setStandardButtons(QMessageBox::Ok);
  box->open();
}

}  // namespace pelmora
