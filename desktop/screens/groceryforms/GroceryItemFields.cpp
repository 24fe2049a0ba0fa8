/*
 * Holds the two text inputs that both grocery item forms share, each built once through its slot.
 * The constructor creates both right away, so line edits exist for renders and error watchers
 * before any page is laid out. texts() reads them back as std::string via toStdString.
 */
#include "desktop/screens/groceryforms/GroceryItemFields.h"

#include "desktop/kit/TamselField.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TamselFormField.h"

#include <QLineEdit>

namespace pelmora {

GroceryItemFields::GroceryItemFields(const QString& namePlaceholder, const QString& quantityPlaceholder)
    : namePlaceholder_(namePlaceholder), quantityPlaceholder_(quantityPlaceholder) {
  // Both getters are called only to force creation; the pointers they return are dropped here.
  name();
  quantity();
}

TamselFormField* GroceryItemFields::name() {
  return name_.get([this] { return new TamselFormField(QStringLiteral("Item"), namePlaceholder_, QString()); });
}

TamselFormField* GroceryItemFields::quantity() {
  return quantity_.get(
      [this] { return new TamselFormField(QStringLiteral("Quantity (optional)"), quantityPlaceholder_, QString()); });
}

void GroceryItemFields::watchWith(FormErrorLine& line) {
  // Both inputs are watched, so an edit to either one can clear a refusal.
  line.watch(name()->input()->field());
  line.watch(quantity()->input()->field());
}

std::pair<std::string, std::string> GroceryItemFields::texts() {
  // Neither text is trimmed or checked, so an empty or all-space name is passed on as it is.
  return {name()->input()->field()->text().toStdString(), quantity()->input()->field()->text().toStdString()};
}

}  // namespace pelmora
