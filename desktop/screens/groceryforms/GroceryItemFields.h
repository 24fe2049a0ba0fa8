#pragma once

#include "desktop/screens/shared/ViewSlot.h"

#include <QString>

#include <memory>
#include <string>
#include <utility>

namespace pelmora {

class FormErrorLine;
class TamselFormField;

// The two inputs both grocery item forms show, made with the holder so a render before the page
// is built still fills them.
class GroceryItemFields final {
 public:
  GroceryItemFields(const QString& namePlaceholder, const QString& quantityPlaceholder);

  TamselFormField* name();
  TamselFormField* quantity();
  // Lets an edit of either field take `line`'s refusal away.
  void watchWith(FormErrorLine& line);
  // The typed texts, exactly as typed.
  std::pair<std::string, std::string> texts();

  // The save both forms share: the two texts as typed, to the delegate when there is one.
  template <class Delegate>
  void sendSave(const std::shared_ptr<Delegate>& target) {
    if (!target) {
      return;
    }
    const auto [name, quantity] = texts();
    target->didTapSave(name, quantity);
  }

 private:
  QString namePlaceholder_;
  QString quantityPlaceholder_;
  OwnedView<TamselFormField> name_;
  OwnedView<TamselFormField> quantity_;
};

}  // namespace pelmora
