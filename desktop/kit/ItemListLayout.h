#pragma once

#include <QLayout>

#include <vector>

namespace pelmora {

// The item bookkeeping the kit's own layouts share; subclasses only measure and place.
class ItemListLayout : public QLayout {
 public:
  explicit ItemListLayout(QWidget* parent);
  ~ItemListLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;

 protected:
  std::vector<QLayoutItem*> items_;
};

}  // namespace pelmora
