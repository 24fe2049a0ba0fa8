#include "desktop/screens/shell/SideMenuScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAccessible.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/kit/TamselRelease.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "desktop/screens/shared/FocusReturn.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {
namespace {

// What a screen reader finds around the tabs: one tab list, so it says "tab 2 of 4".
class TabList final : public QWidget, public TamselAccessible {
 public:
  using QWidget::QWidget;

  QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
  QString accessibleLabel() const override { return QStringLiteral("Tabs"); }
};

}  // namespace

SideMenuScreen::SideMenuScreen(Select onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), tabList_(new TabList()), column_(new QVBoxLayout(tabList_)) {
  setObjectName("sidemenu");
  setAttribute(Qt::WA_OpaquePaintEvent);
  tabList_->setObjectName("sidemenu.tabs");
  auto* title = new TamselLabel("Pelmora", TamselFont::system(14, QFont::Bold), colorFromHex("eef1f4"));
  title->setObjectName("sidemenu.title");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 14, 12, 0);
  outer->setSpacing(0);
  outer->addWidget(title);
  outer->addSpacing(12);
  outer->addWidget(tabList_);
  outer->addStretch(1);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(3);
}

void SideMenuScreen::render(const std::vector<MenuItemVm>& items, const std::optional<std::string>& selectedId) {
  itemIds_.clear();
  for (const MenuItemVm& item : items) itemIds_.push_back(item.id);
  const bool newSelection = selectedId != selectedId_;
  selectedId_ = selectedId;

  // A tab that had the keyboard hands it on to the tab that takes its place; when another tab was
  // chosen meanwhile (from the keyboard, with Ctrl and a digit), to the chosen one.
  std::optional<std::size_t> focused;
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (tabs_[i]->hasFocus()) focused = i;
  }
  // Usually rendered from inside a tab's own press.
  for (SideMenuTab* tab : tabs_) releaseLater(tab);
  tabs_.clear();

  QPointer<SideMenuScreen> self(this);
  for (const MenuItemVm& item : items) {
    const bool selected = selectedId.has_value() && *selectedId == item.id;
    auto* tab = new SideMenuTab(item, selected, [self, id = item.id] {
      if (self && self->onSelect_) self->onSelect_(id);
    });
    tab->installEventFilter(this);
    column_->addWidget(tab);
    // Shown now rather than at the layout's next turn, so the focus can move onto it.
    tab->show();
    tabs_.push_back(tab);
  }
  fitColumnToTabs();
  if (focused && !tabs_.empty()) {
    SideMenuTab* next = newSelection ? entryTab() : tabs_[std::min(*focused, tabs_.size() - 1)];
    next->setFocusPolicy(Qt::TabFocus);
    next->setFocus(Qt::OtherFocusReason);
  } else if (isVisible() && entryTab() != nullptr && focusIsNowhere(QApplication::focusWidget()) &&
             !FocusReturn::hasPending()) {
    // The keyboard was left nowhere (the window just signed in, a tab's content went): the tab
    // list takes it, on its selected tab.
    entryTab()->setFocus(Qt::OtherFocusReason);
  }
  updateStop();
}

// The menu is rendered before the window shows, into a column that measured the list while it was
// still empty. Left alone, Qt hands the list's new height to the column only once the list is shown,
// in a layout pass after the window's first frame: that frame would show the rail without its tabs.
// Told here, the window's first layout already makes room for them.
void SideMenuScreen::fitColumnToTabs() {
  tabList_->updateGeometry();
  layout()->invalidate();
}

SideMenuTab* SideMenuScreen::entryTab() const {
  const auto selected =
      std::find_if(tabs_.begin(), tabs_.end(), [](const SideMenuTab* tab) { return tab->isSelected(); });
  if (selected != tabs_.end()) return *selected;
  return tabs_.empty() ? nullptr : tabs_.front();
}

void SideMenuScreen::updateStop() {
  const auto focused = std::find_if(tabs_.begin(), tabs_.end(), [](const SideMenuTab* tab) { return tab->hasFocus(); });
  SideMenuTab* stop = focused != tabs_.end() ? *focused : entryTab();
  for (SideMenuTab* tab : tabs_) tab->setFocusPolicy(tab == stop ? Qt::TabFocus : Qt::NoFocus);
}

bool SideMenuScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) updateStop();
  return QWidget::eventFilter(watched, event);
}

void SideMenuScreen::keyPressEvent(QKeyEvent* event) {
  const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  const int step = vertical ? TamselFocus::arrowStep(event) : 0;
  const auto from = std::find_if(tabs_.begin(), tabs_.end(), [](const SideMenuTab* tab) { return tab->hasFocus(); });
  if (step == 0 || from == tabs_.end()) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  const auto index = static_cast<int>(from - tabs_.begin()) + step;
  if (index < 0 || index >= static_cast<int>(tabs_.size())) return;
  SideMenuTab* next = tabs_[static_cast<std::size_t>(index)];
  // The tab becomes the list's stop before it takes the keyboard, so nothing counts it as nowhere.
  next->setFocusPolicy(Qt::TabFocus);
  TamselFocus::moveByKey(next);
}

void SideMenuScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRectF bounds = QRectF(rect());
  painter.fillRect(bounds, TamselPaint::vertical(bounds, Tamsel::rail()));
  painter.fillRect(QRectF(bounds.right() - 1, 0, 1, bounds.height()), Tamsel::railLine());
}

}  // namespace pelmora
