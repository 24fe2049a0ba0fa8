#include "desktop/host/LocationConsentPrompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
  return nullptr;
}

}  // namespace

void MessageBoxConsentPrompt::ask(Answer answer) {
  auto* box = new QMessageBox(promptParent());
  box->setObjectName(QStringLiteral("location.consent"));
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  box->setIcon(QMessageBox::Question);
  box->setWindowTitle(QStringLiteral("Location Access"));
  box->setText(QStringLiteral("Allow Pelmora to use location access?"));
  box->setInformativeText(QStringLiteral(
      "Pelmora uses it to show your household on the map. On this computer it never reads your own position."));
  QAbstractButton* allow = box->addButton(QStringLiteral("Allow"), QMessageBox::AcceptRole);
  box->addButton(QString::fromUtf8("Don\u2019t Allow"), QMessageBox::RejectRole);
  allow->setObjectName(QStringLiteral("location.consent.allow"));
  QPointer<QAbstractButton> allowButton(allow);
  // Closing the box without choosing counts as "Don't Allow".
  QObject::connect(box, &QMessageBox::finished, box, [box, allowButton, answer = std::move(answer)](int) {
    answer(allowButton != nullptr && box->clickedButton() == allowButton);
  });
  box->open();
}

}  // namespace pelmora
