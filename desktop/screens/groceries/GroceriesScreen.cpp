#include "desktop/screens/groceries/GroceriesScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "desktop/screens/shared/TabStates.h"

#include <QVBoxLayout>

namespace pelmora {

namespace {
constexpr const char* kEmptySubtitle = "Add your first item to get started.";
constexpr int kSpinnerInset = 40;
}  // namespace

GroceriesScreen::GroceriesScreen(std::function<void()> onAdd, IdAction onToggle, IdAction onSelect,
                                 std::function<void()> onRetry, QWidget* parent)
    : FilledView(Tamsel::alt(), parent),
      onAdd_(std::move(onAdd)),
      onToggle_(std::move(onToggle)),
      onSelect_(std::move(onSelect)),
      onRetry_(std::move(onRetry)),
      scroll_(new TamselScroll(24, 16)),
      rows_(*scroll_) {
  setObjectName(QStringLiteral("groceries"));
  auto* plus = new NavBarIconButton(QStringLiteral("plus"), [this] {
    if (onAdd_) {
      onAdd_();
    }
  });
  auto* navBar = new TamselNavBar(QStringLiteral("Groceries"), std::nullopt, {}, plus);
  installTabChrome(this, navBar, scroll_);
}

void GroceriesScreen::render(const GroceriesViewModel& viewModel) {
  if (!viewModel.isLoading && !viewModel.errorMessage && !viewModel.items.empty()) {
    showItems(viewModel.items);
    return;
  }
  listShown_ = false;
  if (viewModel.isLoading) {
    rows_.replace({spinnerRow()}, false);
  } else if (viewModel.errorMessage) {
    rows_.replace(TabStates::errorRows(*viewModel.errorMessage, onRetry_), false);
  } else {
    rows_.replace({TabStates::emptyCard(QStringLiteral("cart"), QStringLiteral("Nothing on the list"),
                                        viewModel.reradiLine, kEmptySubtitle)},
                  false);
  }
}

QWidget* GroceriesScreen::spinnerRow() {
  auto* container = new QWidget;
  auto* layout = new QVBoxLayout(container);
  layout->setContentsMargins(0, kSpinnerInset, 0, kSpinnerInset);
  layout->addWidget(new TamselSpinner, 0, Qt::AlignHCenter);
  return container;
}

bool GroceriesScreen::showsSameItems(const std::vector<GroceryRow>& items) const {
  if (!listShown_ || list_ == nullptr || listRows_.size() != items.size()) {
    return false;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (listRows_[i] == nullptr || listRows_[i]->row().id != items[i].id) {
      return false;
    }
  }
  return true;
}

void GroceriesScreen::showItems(const std::vector<GroceryRow>& items) {
  const bool same = showsSameItems(items);
  listShown_ = true;
  if (same) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      listRows_[i]->setRow(items[i]);
    }
    return;
  }
  std::vector<QWidget*> rows;
  listRows_.clear();
  rows.reserve(items.size());
  listRows_.reserve(items.size());
  for (const GroceryRow& item : items) {
    GroceryRowView* row = makeRow(item);
    rows.push_back(row);
    listRows_.emplace_back(row);
  }
  list_ = new TamselList(rows);
  rows_.replace({list_.data()}, true);
}

GroceryRowView* GroceriesScreen::makeRow(const GroceryRow& row) {
  QPointer<GroceriesScreen> self(this);
  auto toggle = [self, id = row.id] {
    if (self != nullptr && self->onToggle_) {
      self->onToggle_(id);
    }
  };
  auto select = [self, id = row.id] {
    if (self != nullptr && self->onSelect_) {
      self->onSelect_(id);
    }
  };
  return new GroceryRowView(row, std::move(toggle), std::move(select));
}

std::vector<GroceryRowView*> GroceriesScreen::rowViews() const {
  std::vector<GroceryRowView*> result;
  if (!listShown_ || list_ == nullptr) {
    return result;
  }
  for (const auto& row : listRows_) {
    if (row != nullptr) {
      result.push_back(row.data());
    }
  }
  return result;
}

}  // namespace pelmora
