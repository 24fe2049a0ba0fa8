#pragma once

#include "desktop/screens/groceryforms/GroceryItemFields.h"
#include "desktop/screens/shared/FormErrorLine.h"
#include "desktop/screens/shared/NSViewRenderable.h"
#include "desktop/screens/shared/ViewSlot.h"
#include "ribs/WeakListener.h"

#include <QString>

#include <memory>

namespace pelmora {

// What both grocery item forms are: a page over the item's two fields and a refusal line, shown by
// the groceries screen; its "Save" calls save() and its "Cancel" calls cancel(). Each form lays out
// its own page in form() and renders its own model.
template <class View, class Delegate>
class GroceryItemForm : public View, public NSViewRenderable {
 public:
  std::shared_ptr<Delegate> delegate() const override { return delegate_.get(); }
  void setDelegate(std::weak_ptr<Delegate> delegate) override { delegate_.set(std::move(delegate)); }

  QWidget* makeNSView() override { return form(); }
  virtual QWidget* form() = 0;
  void save() { fields_.sendSave(delegate()); }
  void cancel() { delegate_.forward(&Delegate::didTapCancel); }
  FormErrorLine& errorLine() { return error_; }

  GroceryItemFields& fields() { return fields_; }

 protected:
  // An edit of either field takes the refusal shown away.
  GroceryItemForm(const QString& namePlaceholder, const QString& quantityPlaceholder)
      : fields_(namePlaceholder, quantityPlaceholder) {
    fields_.watchWith(error_);
  }

  WeakListener<Delegate> delegate_;
  GroceryItemFields fields_;
  OwnedView<QWidget> form_;
  FormErrorLine error_;
};

}  // namespace pelmora
