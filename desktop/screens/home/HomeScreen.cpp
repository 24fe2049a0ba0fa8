#include "desktop/screens/home/HomeScreen.h"

#include "desktop/kit/OverlapRowLayout.h"
#include "desktop/kit/SymbolView.h"
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselAvatar.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselFocus.h"
#include "desktop/kit/TamselFocusKeeping.h"
#include "desktop/kit/TamselFont.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/map/MapView.h"
#include "desktop/screens/shared/EqualColumns.h"
#include "desktop/screens/home/FamilyMapView.h"
#include "desktop/screens/home/ReradiPortrait.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/SectionLabel.h"
#include "desktop/screens/shared/Text.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cstdint>

namespace pelmora {
namespace {

constexpr int kMapHeight = 320;
constexpr int kMaxAvatars = 6;
constexpr int kPortraitSide = 42;

// A label that keeps its natural width (hugging and compression resistance 750).
TamselLabel* oneLine(const QString& value, const TamselTextFont& font, const QColor& color) {
  auto* label = new TamselLabel(value, font, color);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  return label;
}

// A label that wraps by words and takes the width it is given.
TamselLabel* wrapping(const QString& value, const TamselTextFont& font, const QColor& color,
                      std::optional<qreal> maxWidth = std::nullopt) {
  auto* label = new TamselLabel(value, font, color, Qt::AlignLeft, true, maxWidth);
  label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return label;
}

SymbolView* symbol(const QString& name, qreal size, QFont::Weight weight, const QColor& tint) {
  auto* view = new SymbolView(name, SymbolStyle{size, weight, tint});
  view->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return view;
}

QBoxLayout* stackOf(QWidget* host, Qt::Orientation orientation, int spacing) {
  QBoxLayout* stack = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(host))
                                                  : static_cast<QBoxLayout*>(new QHBoxLayout(host));
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(spacing);
  return stack;
}

QWidget* permissionCard(LocationPermissionState state, const std::function<void()>& action) {
  const bool denied = state == LocationPermissionState::DENIED;
  auto* body = new QWidget();
  QBoxLayout* stack = stackOf(body, Qt::Vertical, 8);
  stack->addWidget(symbol(denied ? "location.slash.fill" : "location.fill", 20, QFont::DemiBold, Tamsel::link()), 0,
                   Qt::AlignLeft);
  auto* title = oneLine(denied ? "Location is off" : "See your family on the map",
                        TamselFont::system(16, QFont::DemiBold), Tamsel::ink());
  title->setObjectName("home.permission.title");
  stack->addWidget(title, 0, Qt::AlignLeft);
  stack->addWidget(wrapping(denied ? "Turn on location in System Settings so your family can see each other."
                                   : "Share your location so everyone can see where each other is.",
                            TamselFont::system(13), Tamsel::inkSoft(), 520));
  auto* button = new TamselButton(denied ? "Open Settings" : "Enable location", TamselButtonVariant::primary,
                                  TamselSize::regular, false, action);
  button->setObjectName(denied ? "home.openSettings" : "home.enableLocation");
  stack->addWidget(button, 0, Qt::AlignLeft);
  auto* card = new TamselCard(18, body);
  card->setObjectName("home.permission");
  return card;
}

// `members` are the faces on the map; `memberCount` is everyone in the household, 0 until known.
QWidget* householdCard(const std::vector<HouseholdMember>& members, std::int32_t memberCount) {
  auto* body = new QWidget();
  QBoxLayout* row = stackOf(body, Qt::Horizontal, 12);
  // No faces while nobody has shared a position yet.
  if (!members.empty()) {
    auto* avatars = new QWidget();
    // Neighbours overlap by 10 px.
    auto* faces = new OverlapRowLayout(avatars, -10);
    const std::size_t shown = std::min<std::size_t>(members.size(), kMaxAvatars);
    for (std::size_t i = 0; i < shown; ++i) {
      faces->addWidget(new TamselAvatar(TamselAvatar::firstCharacter(text(members[i].initial)).toUpper(), 34));
    }
    avatars->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(avatars, 0, Qt::AlignVCenter);
  }
  auto* names = new QWidget();
  QBoxLayout* lines = stackOf(names, Qt::Vertical, 1);
  lines->addWidget(oneLine("Family", TamselFont::system(14, QFont::DemiBold), Tamsel::ink()));
  const QString counted = memberCount > 0 ? QString::number(memberCount) + " in your household" : QString();
  auto* count = oneLine(counted, TamselFont::system(13), Tamsel::inkSoft());
  count->setObjectName("home.household.count");
  // Hidden before it has a parent: showing a parentless widget would open a window of its own.
  if (memberCount <= 0) count->hide();
  lines->addWidget(count);
  row->addWidget(names, 0, Qt::AlignVCenter);
  row->addStretch(1);
  auto* card = new TamselCard(18, body);
  card->setObjectName("home.household");
  card->setReading("Family", counted);
  return card;
}

// The portrait in its round, bordered frame.
class PortraitView final : public QWidget {
 public:
  PortraitView() {
    setFixedSize(kPortraitSide, kPortraitSide);
    setAccessibleName("Reradi");
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addEllipse(QRectF(rect()));
    painter.setClipPath(round);
    painter.drawImage(QRectF(rect()), reradiPortrait(kPortraitSide, devicePixelRatioF()));
    painter.setClipping(false);
    painter.setPen(QPen(Tamsel::line(), 1));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

QWidget* assistantCard(const std::string& greeting) {
  auto* body = new QWidget();
  QBoxLayout* row = stackOf(body, Qt::Horizontal, 12);
  row->addWidget(new PortraitView(), 0, Qt::AlignTop);
  auto* words = new QWidget();
  QBoxLayout* lines = stackOf(words, Qt::Vertical, 3);
  lines->addWidget(oneLine("Reradi", TamselFont::system(12, QFont::Bold), Tamsel::link()));
  const QString said = greeting.empty() ? "At your service, sir." : text(greeting);
  auto* line = wrapping(said, TamselFont::system(15), Tamsel::ink());
  line->setObjectName("home.greeting");
  lines->addWidget(line);
  row->addWidget(words, 1, Qt::AlignTop);
  auto* card = new TamselCard(18, body);
  card->setObjectName("home.assistant");
  card->setReading("Reradi", said);
  return card;
}

QWidget* pillarCard(const QString& icon, const QString& title, const std::string& value, const QColor& accent) {
  auto* body = new QWidget();
  QBoxLayout* column = stackOf(body, Qt::Vertical, 6);
  auto* header = new QWidget();
  QBoxLayout* headerRow = stackOf(header, Qt::Horizontal, 6);
  headerRow->addWidget(symbol(icon, 13, QFont::Bold, accent), 0, Qt::AlignVCenter);
  headerRow->addWidget(TamselLabel::caption(title), 0, Qt::AlignVCenter);
  headerRow->addStretch(1);
  column->addWidget(header);
  const QString said = value.empty() ? QString::fromUtf8("\u2014") : text(value);
  auto* shown = wrapping(said, TamselFont::system(14, QFont::DemiBold), Tamsel::ink());
  shown->setObjectName("home.summary." + title.toLower());
  column->addWidget(shown);
  column->addStretch(1);
  auto* card = new TamselCard(18, body);
  card->setObjectName("home.card." + title.toLower());
  // The news of the day is what the page is for: the keyboard stops at each card, and a reader
  // speaks its heading and its line.
  card->setReading(title, said);
  return card;
}

QWidget* quickActions() {
  std::vector<QWidget*> buttons;
  for (const QString& title : {QString::fromUtf8("\uFF0B Expense"), QString::fromUtf8("\u2713 Check in")}) {
    auto* button = new TamselButton(title, TamselButtonVariant::secondary, TamselSize::large, true);
    button->setObjectName("home.quick." + title.mid(2).toLower().remove(' '));
    buttons.push_back(button);
  }
  return new EqualColumns(buttons, 12);
}

// A list like the others: one Tab stop, the arrows through its rows, named for a reader.
QWidget* recentList(const std::vector<ActivityItem>& activity) {
  std::vector<QWidget*> items;
  for (const ActivityItem& item : activity) items.push_back(new ActivityRowView(item));
  auto* list = new TamselList(items);
  list->setObjectName("home.recentList");
  list->setLabel("Recent");
  return list;
}

QWidget* recentHeading() {
  auto* heading = new SectionLabel("Recent");
  heading->setObjectName("home.recent");
  return heading;
}

}  // namespace

ActivityRowView::ActivityRowView(const ActivityItem& item, QWidget* parent)
    : QWidget(parent), text_(text(item.text)), time_(text(item.time)) {
  setObjectName("home.activity");
  // A row of a list like the others: the list is one Tab stop and the arrows go through its rows.
  TamselFocus::makeTabStop(this);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(14, 11, 14, 11);
  row->setSpacing(0);
  row->addWidget(symbol(text(item.icon), 14, QFont::Normal, item.attention ? Tamsel::warning() : Tamsel::muted()), 0,
                 Qt::AlignVCenter);
  row->addSpacing(10);
  auto* words = new TamselLabel(text_, TamselFont::system(14), Tamsel::ink());
  words->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  row->addWidget(words, 1, Qt::AlignVCenter);
  row->addSpacing(8);
  row->addWidget(oneLine(time_, TamselFont::system(12), Tamsel::muted()), 0, Qt::AlignVCenter);
}

void ActivityRowView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  TamselFocus::paintRingIfFocused(painter, *this, QRectF(rect()).adjusted(3, 3, -3, -3), 4);
}

HomeScreen::HomeScreen(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), scroll_(new TamselScroll(24, 16)), keyboard_(*scroll_) {
  setObjectName("home");
  setAttribute(Qt::WA_OpaquePaintEvent);
  accountButton_ = new AvatarButton("?", actions_.onAccount);
  auto* bar = new TamselNavBar("Home", std::nullopt, {}, accountButton_);
  installTabChrome(this, bar, scroll_);
  QPointer<HomeScreen> self(this);
  mapFailure_.setTryAgain([self] {
    if (self && self->actions_.onTryAgainMap) self->actions_.onTryAgainMap();
  });
}

void HomeScreen::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Tamsel::alt());
}

FamilyMapView* HomeScreen::familyMap() {
  if (mapView_ != nullptr) return mapView_;
  // Made with the screen as its owner, so the column only borrows it and it outlives every render.
  mapView_ = new FamilyMapView(this);
  mapView_->hide();
  mapView_->setFixedHeight(kMapHeight);
  QPointer<HomeScreen> self(this);
  mapView_->onCenterMe = [self] {
    if (self && self->actions_.onCenterMe) self->actions_.onCenterMe();
  };
  mapView_->onFitAll = [self] {
    if (self && self->actions_.onFitAll) self->actions_.onFitAll();
  };
  return mapView_;
}

QWidget* HomeScreen::mapFailureCard() {
  // Owned by the screen, like the map: the column only borrows it.
  QWidget* card = mapFailure_.view();
  if (card->parentWidget() == nullptr) {
    card->setParent(this);
    card->hide();
  }
  return card;
}

QWidget* HomeScreen::mapSection(const HomeViewModel& viewModel) {
  if (viewModel.locationPermission != LocationPermissionState::GRANTED) {
    QPointer<HomeScreen> self(this);
    const bool denied = viewModel.locationPermission == LocationPermissionState::DENIED;
    return permissionCard(viewModel.locationPermission, [self, denied] {
      if (!self) return;
      const auto& action = denied ? self->actions_.onOpenSettings : self->actions_.onEnableLocation;
      if (action) action();
    });
  }
  // Locations never read are no empty map: the card says so, with Try again.
  if (viewModel.mapLoadFailure) return mapFailureCard();
  FamilyMapView* map = familyMap();
  map->update(viewModel.members, viewModel.places);
  return map;
}

bool HomeScreen::permissionHadKeyboard() const {
  if (permissionCard_ == nullptr || permissionCard_->isHidden()) return false;
  // The window's own focus control: while the question it opened is over the window, the window
  // remembers it, and gives it the keyboard again when the question goes.
  const QWidget* focus = window()->focusWidget();
  return focus != nullptr && permissionCard_->isAncestorOf(focus);
}

void HomeScreen::render(const HomeViewModel& viewModel) {
  accountButton_->setInitial(viewModel.email.empty() ? QString("?")
                                                     : TamselAvatar::firstCharacter(text(viewModel.email)).toUpper());
  const bool tryAgainHadKeyboard = mapFailure_.failing() && mapFailure_.tryAgainButton()->hasFocus();
  const bool keyboardOnMapSlot = mapSlotHasKeyboard();
  placeRows(rowsFor(viewModel));
  // The locations came back while Try again held the keyboard: the map takes it in its place at
  // once, so the renders that follow in the same turn find it there and leave it.
  if (tryAgainHadKeyboard && !viewModel.mapLoadFailure && mapView_ != nullptr && mapView_->isVisible()) {
    mapView_->map()->setFocus(Qt::OtherFocusReason);
  }
  // The card is in the column already: the words are said, and the keyboard moved, on what is shown.
  if (viewModel.locationPermission == LocationPermissionState::GRANTED) {
    // Home is in use when the locations fail: Try again takes the keyboard only from the map, or
    // when no other control of the page holds it.
    const auto keyboard = keyboardOnMapSlot ? LoadFailureView::Keyboard::take : LoadFailureView::Keyboard::leave;
    mapFailure_.render(
        viewModel.mapLoadFailure, viewModel.mapLoadFailureTold, [](bool /*failing*/) {}, keyboard);
  }
}

bool HomeScreen::mapSlotHasKeyboard() {
  QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr || focused == this || !isAncestorOf(focused)) return true;
  if (mapView_ != nullptr && (focused == mapView_ || mapView_->isAncestorOf(focused))) return true;
  // The card exists only once a failure made it: a render that never failed makes none.
  if (!mapFailure_.failing()) return false;
  QWidget* card = mapFailure_.view();
  return focused == card || card->isAncestorOf(focused);
}

std::vector<TamselFocusKeeping::Row> HomeScreen::rowsFor(const HomeViewModel& viewModel) {
  using Row = TamselFocusKeeping::Row;
  // Each made row carries the key of what it shows, so the one holding the keyboard finds its copy.
  auto made = [](QWidget* row, const char* key) { return Row::made(std::unique_ptr<QWidget>(row), key); };
  std::vector<Row> rows;
  if (viewModel.locationPermission == LocationPermissionState::GRANTED) {
    rows.push_back(Row::lent(*mapSection(viewModel)));
  } else {
    rows.push_back(made(mapSection(viewModel), "home.permission"));
  }
  if (!viewModel.members.empty() || viewModel.memberCount > 0) {
    rows.push_back(made(householdCard(viewModel.members, viewModel.memberCount), "home.household"));
  }
  rows.push_back(made(assistantCard(viewModel.reradiGreeting), "home.assistant"));
  rows.push_back(
      made(new EqualColumns({pillarCard("dollarsign.circle.fill", "Budget", viewModel.budgetSummary, Tamsel::good()),
                             pillarCard("cart.fill", "Groceries", viewModel.groceriesSummary, Tamsel::link())},
                            12),
           "home.news"));
  rows.push_back(made(pillarCard("calendar", "Calendar", viewModel.calendarSummary, Tamsel::info()), "home.calendar"));
  rows.push_back(made(quickActions(), "home.quick"));
  if (!viewModel.activity.empty()) {
    rows.push_back(made(recentHeading(), "home.recent"));
    rows.push_back(made(recentList(viewModel.activity), "home.recentList"));
  }
  return rows;
}

void HomeScreen::placeRows(std::vector<TamselFocusKeeping::Row> rows) {
  const bool mapShown = rows.front().widget() == mapView_;
  const bool mapOrCardShown = mapShown || rows.front().widget() == mapFailureCard();
  // Location access was just allowed from the card: the map stands where it was, and takes the
  // keyboard, now or as the question over the window goes.
  TamselFocusKeeping::Keeper keeper;
  if (mapShown && permissionHadKeyboard()) {
    keeper = [map = QPointer<QWidget>(mapView_->map())] { return map.data(); };
  }
  // Each render makes the rows anew: the keyboard stays on the card or row it was on.
  keyboard_.place(std::move(rows), std::move(keeper));
  // The column's own first row: a card that read the same stayed in place of its new copy.
  permissionCard_ = mapOrCardShown ? nullptr : scroll_->rows().front();
}

}  // namespace pelmora
