#include "desktop/screens/groceries/GroceriesScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/screens/shared/ActionHint.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/groceries/GroceryRowView.h"
#include "desktop/screens/shared/TabStates.h"

#include <QPointer>
#include <QVBoxLayout>

#include <memory>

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
  addButton_ = new NavBarIconButton(QStringLiteral("plus"), [this] {
    if (onAdd_) {
      onAdd_();
    }
  });
  describeAction(addButton_, QStringLiteral("Add item"));
  auto* navBar = new TamselNavBar(QStringLiteral("Groceries"), std::nullopt, {}, addButton_);
  installTabChrome(this, navBar, scroll_);
}

void GroceriesScreen::render(const GroceriesViewModel& viewModel) {
  // A reload keeps the rows on screen, and the keyboard on its row, until the answer comes.
  const bool reload = viewModel.isLoading && listShown_;
  if ((!viewModel.isLoading || reload) && !viewModel.errorMessage && !viewModel.items.empty()) {
    showItems(viewModel.items, viewModel.notice);
    return;
  }
  listShown_ = false;
  shownNotice_.reset();
  if (viewModel.isLoading) {
    auto* spinner = new TamselSpinner;
    std::vector<TabColumn::Row> rows;
    rows.push_back(TabColumn::Row::made(spinnerRow(spinner)));
    rows_.replace(std::move(rows), false, [spinner = QPointer<TamselSpinner>(spinner)] { return spinner.data(); });
  } else if (viewModel.errorMessage) {
    TabStates::showError(rows_, *viewModel.errorMessage, onRetry_);
  } else {
    std::vector<TabColumn::Row> rows = noticeRows(viewModel.notice);
    rows.push_back(TabColumn::Row::made(TabStates::emptyCard(
        QStringLiteral("cart"), QStringLiteral("Nothing on the list"), viewModel.reradiLine, kEmptySubtitle)));
    rows_.replace(std::move(rows), false, [add = addButton_] { return add; });
  }
}

// The notice goes over the rows as a banner, which a screen reader speaks when it shows.
std::vector<TabColumn::Row> GroceriesScreen::noticeRows(const std::optional<std::string>& notice) {
  std::vector<TabColumn::Row> rows;
  if (!notice) return rows;
  auto banner = std::make_unique<TamselBanner>(TamselBanner::Status::info, QString::fromStdString(*notice));
  banner->setObjectName(QStringLiteral("groceries.notice"));
  rows.push_back(TabColumn::Row::made(std::move(banner)));
  return rows;
}

std::unique_ptr<QWidget> GroceriesScreen::spinnerRow(TamselSpinner* spinner) {
  auto container = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(container.get());
  layout->setContentsMargins(0, kSpinnerInset, 0, kSpinnerInset);
  layout->addWidget(spinner, 0, Qt::AlignHCenter);
  return container;
}

void GroceriesScreen::showItems(const std::vector<GroceryRow>& items, const std::optional<std::string>& notice) {
  auto shown = std::make_shared<const std::vector<GroceryRow>>(items);
  const int height = rowHeight();
  TamselList::Source source = TamselList::rows<GroceryRowView>(
      static_cast<int>(shown->size()), [height](int) { return height; },
      // The list lives inside this screen, so it never calls back after it.
      [this] { return makeRow(); },
      [shown](GroceryRowView& row, int index) { row.setRow((*shown)[static_cast<std::size_t>(index)]); });
  // A row that shows another item takes no press begun on the item before; the same item shown
  // again (checked now) keeps them, so a double click on its box is two clicks.
  source.entry = [shown](int index) { return QString::fromStdString((*shown)[static_cast<std::size_t>(index)].id); };
  // Owned by the screen: the column lends it back when a loading state takes its place.
  TamselList::keep(list_, std::move(source), this);
  if (!listShown_ || notice != shownNotice_) {
    // Back after loading or an error: the keyboard that waited lands on the list's current row. A
    // notice coming or going leaves the keyboard on the list, which stays.
    std::vector<TabColumn::Row> rows = noticeRows(notice);
    rows.push_back(TabColumn::Row::lent(*list_));
    rows_.replace(std::move(rows), true, TabColumn::currentRowOf(list_));
  }
  listShown_ = true;
  shownNotice_ = notice;
}

int GroceriesScreen::rowHeight() {
  if (rowHeight_ == 0) {
    // Every row is as tall as any other: one row measured tells the list about thousands.
    const GroceryRowView probe(GroceryRow{}, {});
    rowHeight_ = probe.sizeHint().height();
  }
  return rowHeight_;
}

GroceryRowView* GroceriesScreen::makeRow() {
  QPointer<GroceriesScreen> self(this);
  auto toggle = [self](const std::string& id) {
    if (self != nullptr && self->onToggle_) {
      self->onToggle_(id);
    }
  };
  auto select = [self](const std::string& id) {
    if (self != nullptr && self->onSelect_) {
      self->onSelect_(id);
    }
  };
  return new GroceryRowView(GroceryRow{}, std::move(toggle), std::move(select));
}

TamselList* GroceriesScreen::list() const { return listShown_ ? list_.data() : nullptr; }

std::vector<GroceryRowView*> GroceriesScreen::rowViews() const {
  std::vector<GroceryRowView*> result;
  if (list() == nullptr) {
    return result;
  }
  for (QWidget* row : list_->rowWidgets()) {
    result.push_back(static_cast<GroceryRowView*>(row));
  }
  return result;
}

}  // namespace pelmora
