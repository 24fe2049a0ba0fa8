#pragma once

#include "desktop/kit/TamselAlert.h"

#include <QString>

#include <functional>

class QWidget;

namespace pelmora {

// A question whose first answer destroys something: the destructive answer beside "Cancel", the
// keyboard starting on Cancel, shown without a nested event loop. `answered` hears whether the
// destructive answer was chosen; the keyboard goes back to what opened the question.
struct DestructiveQuestion {
  TamselAlertStyle style = TamselAlertStyle::critical;
  QString title;
  QString text;
  QString action;
  QString objectName;
  // The window's own title, where the question has one.
  QString windowTitle;
};

TamselAlert* askDestructive(QWidget* anchor, const DestructiveQuestion& question,
                            std::function<void(bool confirmed)> answered);

}  // namespace pelmora
