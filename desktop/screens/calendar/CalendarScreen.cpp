/*
 * Draws the calendar tab: a bar with a plus button over a column that render() fills with a
 * spinner, an error with "Retry", the event list, or an empty card. The event list is one widget
 * owned by the screen and held in list_, so each render gives it the new events instead of a new
 * list. A tapped row sends its event's id to onSelect_.
 */
#include "desktop/screens/calendar/CalendarScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/screens/shared/ActionHint.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/TabStates.h"

#include <QPointer>
#include <QStringList>

#include <memory>

namespace pelmora {

namespace {
constexpr const char* kEmptySubtitle = "Add an event and the family will see it here.";
}  // namespace

CalendarScreen::CalendarScreen(std::function<void()> onAdd, std::function<void()> onRetry,
                               std::function<void(const std::string&)> onSelect, QWidget* parent)
    : FilledView(Tamsel::alt(), parent),
      onAdd_(std::move(onAdd)),
      onRetry_(std::move(onRetry)),
      onSelect_(std::move(onSelect)),
      scroll_(new TamselScroll(24, 16)),
      rows_(*scroll_) {
  setObjectName(QStringLiteral("calendar"));
  addButton_ = new NavBarIconButton(QStringLiteral("plus"), [this] {
    if (onAdd_) {
      onAdd_();
    }
  });
  describeAction(addButton_, QStringLiteral("Add event"));
  installTabChrome(this, new TamselNavBar(QStringLiteral("Calendar"), std::nullopt, {}, addButton_), scroll_);
}

void CalendarScreen::render(const CalendarViewModel& viewModel) {
  // A reload keeps the rows on screen, and the keyboard on its row, until the answer comes.
  const bool reload = rows_.showingList() && !viewModel.errorMessage && !viewModel.events.empty();
  if (viewModel.isLoading && !reload) {
    auto spinner = std::make_unique<TamselSpinner>();
    // The QPointer lets the callback given to replace return null once the spinner is deleted, not
    // a dangling pointer.
    QPointer<TamselSpinner> taker(spinner.get());
    std::vector<TabColumn::Row> rows;
    rows.push_back(TabColumn::Row::made(std::move(spinner)));
    rows_.replace(std::move(rows), false, [taker] { return taker.data(); });
  } else if (viewModel.errorMessage) {
    TabStates::showError(rows_, *viewModel.errorMessage, onRetry_);
  } else if (!viewModel.events.empty()) {
    TamselList* list = eventList(viewModel.events);
    std::vector<TabColumn::Row> rows;
    rows.push_back(TabColumn::Row::lent(*list));
    rows_.replace(std::move(rows), true, TabColumn::currentRowOf(list));
  } else {
    std::vector<TabColumn::Row> rows;
    rows.push_back(TabColumn::Row::made(TabStates::emptyCard(
        QStringLiteral("calendar"), QStringLiteral("No upcoming events"), viewModel.reradiLine, kEmptySubtitle)));
    // In the empty state the callback given to replace returns the bar's plus button.
    rows_.replace(std::move(rows), false, [add = addButton_] { return add; });
  }
}

// Empty parts are skipped: only a date gives the date alone, date and time give "date · time", and
// neither gives an empty string, which content() turns into no subtitle.
QString CalendarScreen::subtitleOf(const CalendarEventRow& event) {
  QStringList parts;
  for (const std::string* part : {&event.dateLabel, &event.timeLabel}) {
    if (!part->empty()) {
      parts.push_back(QString::fromStdString(*part));
    }
  }
  return parts.join(QStringLiteral(" \u00b7 "));
}

TamselList* CalendarScreen::eventList(const std::vector<CalendarEventRow>& events) {
  QPointer<CalendarScreen> self(this);
  auto shown = std::make_shared<const std::vector<CalendarEventRow>>(events);
  // Uses the same test as subtitleOf, so for each row hasSubtitle is false exactly when content()
  // returns no subtitle.
  auto hasSubtitle = [shown](int index) {
    const CalendarEventRow& event = (*shown)[static_cast<std::size_t>(index)];
    return !event.dateLabel.empty() || !event.timeLabel.empty();
  };
  auto content = [self, shown](int index) {
    const CalendarEventRow& event = (*shown)[static_cast<std::size_t>(index)];
    const QString subtitle = subtitleOf(event);
    // The id is copied into the lambda and self is checked when tapped, so a tap after the screen
    // is destroyed, or with no onSelect_, does nothing.
    auto select = [self, id = event.id] {
      if (self != nullptr && self->onSelect_) {
        self->onSelect_(id);
      }
    };
    return TamselListRow::Content{QString::fromStdString(event.title),
                                  subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle), std::nullopt,
                                  std::move(select)};
  };
  TamselList::Source source =
      TamselListRow::source(static_cast<int>(shown->size()), std::move(hasSubtitle), std::move(content));
  // Owned by the screen: the column lends it back when a loading state takes its place.
  return TamselList::keep(list_, std::move(source), this);
}

}  // namespace pelmora
