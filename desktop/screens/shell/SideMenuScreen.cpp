#include "desktop/screens/shell/SideMenuScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselPaint.h"
#include "desktop/screens/shell/SideMenuTab.h"
#include "desktop/screens/shared/ViewSlot.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelmora {

SideMenuScreen::SideMenuScreen(Select onSelect, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), column_(new QVBoxLayout()) {
  setObjectName("sidemenu");
  setAttribute(Qt::WA_OpaquePaintEvent);
  auto* title = new TamselLabel("Pelmora", TamselFont::system(14, QFont::Bold), colorFromHex("eef1f4"));
  title->setObjectName("sidemenu.title");

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(12, 14, 12, 0);
  outer->setSpacing(0);
  outer->addLayout(column_);
  outer->addStretch(1);
  column_->setSpacing(3);
  column_->addWidget(title);
  column_->addSpacing(12 - 3);
}

SideMenuScreen::~SideMenuScreen() {
  for (const QPointer<QShortcut>& shortcut : shortcuts_) delete shortcut.data();
}

void SideMenuScreen::enableShortcuts() {
  for (std::size_t i = 0; i < shortcuts_.size(); ++i) {
    if (shortcuts_[i] == nullptr) continue;
    shortcuts_[i]->setEnabled(i < itemIds_.size() && window() == shortcuts_[i]->parent());
  }
}

void SideMenuScreen::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Hidden under a page, the menu stays in its window; taken out of it, it is moved away right
  // after, and its shortcuts must not answer for the next menu shown there.
  QTimer::singleShot(0, this, [this] { enableShortcuts(); });
}

void SideMenuScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shortcuts_[0] != nullptr && shortcuts_[0]->parent() == window()) {
    enableShortcuts();
    return;
  }
  // The window holds them, not the menu: a page laid over the window hides the menu, and Ctrl and a
  // digit still switch tabs then.
  for (std::size_t i = 0; i < shortcuts_.size(); ++i) {
    delete shortcuts_[i].data();
    const int digit = static_cast<int>(Qt::Key_1) + static_cast<int>(i);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(digit)), window());
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, i, shortcut] {
      // Only while the menu is still in that window.
      if (window() == shortcut->parent()) choose(i);
    });
    shortcuts_[i] = shortcut;
  }
  enableShortcuts();
}

void SideMenuScreen::render(const std::vector<MenuItemVm>& items, const std::optional<std::string>& selectedId) {
  itemIds_.clear();
  for (const MenuItemVm& item : items) itemIds_.push_back(item.id);

  // A tab that had the keyboard hands it on to the tab that takes its place.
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
    column_->addWidget(tab);
    // Shown now rather than at the layout's next turn, so the focus can move onto it.
    tab->show();
    tabs_.push_back(tab);
  }
  enableShortcuts();
  if (focused && !tabs_.empty()) tabs_[std::min(*focused, tabs_.size() - 1)]->setFocus(Qt::OtherFocusReason);
}

void SideMenuScreen::choose(std::size_t index) {
  if (index >= itemIds_.size() || !onSelect_) return;
  const std::string id = itemIds_[index];
  onSelect_(id);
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
  // An arrow moves the keyboard as Tab does, so the ring shows.
  window()->setAttribute(Qt::WA_KeyboardFocusChange);
  tabs_[static_cast<std::size_t>(index)]->setFocus(Qt::OtherFocusReason);
}

void SideMenuScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRectF bounds = QRectF(rect());
  painter.fillRect(bounds, TamselPaint::vertical(bounds, Tamsel::rail()));
  painter.fillRect(QRectF(bounds.right() - 1, 0, 1, bounds.height()), Tamsel::railLine());
}

}  // namespace pelmora
