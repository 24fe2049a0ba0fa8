/*
 * Draws the budget tab: a bar with a plus button over a scrolling column whose rows are replaced
 * on each render from the view model. The month navigator is built once in the constructor and
 * lent to every set of rows, so between renders only its label text changes. render() picks one of
 * three states (spinner, error banner, or the month's tiles, chart and lists) and then tells a
 * screen reader the month's news, dropping a repeat of the last thing told. Taps leave the screen
 * through the three callbacks given at construction.
 */
#include "desktop/screens/budget/BudgetScreen.h"

#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselCharts.h"
#include "desktop/kit/TamselLabel.h"
#include "desktop/kit/TamselList.h"
#include "desktop/kit/TamselListRow.h"
#include "desktop/kit/TamselNavBar.h"
#include "desktop/kit/TamselScroll.h"
#include "desktop/kit/TamselSpinner.h"
#include "desktop/kit/TamselStat.h"
#include "desktop/kit/TamselStatRow.h"
#include "desktop/screens/shared/ActionHint.h"
#include "desktop/screens/shared/ScreenLayout.h"
#include "desktop/screens/shared/SectionLabel.h"
#include "desktop/screens/shared/Text.h"

#include <QHBoxLayout>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <memory>

namespace pelmora {

namespace {

// The action is copied into the button's lambda and checked there, so a button built from an empty
// std::function does nothing when clicked instead of throwing bad_function_call.
TamselButton* monthButton(const QString& title, const std::function<void()>& action) {
  return new TamselButton(title, TamselButtonVariant::secondary, TamselSize::small, false, [action] {
    if (action) {
      action();
    }
  });
}

// A list and its rows named for what they show; the name is also the list's key in the column, so a
// row holding the keyboard has its counterpart in the list the next render makes.
TabColumn::Row namedList(TamselList::Source source, const QString& name) {
  // Every row the list creates is named after the list with ".row" added, e.g.
  // "budget.categories.row", so all rows of one list share a name.
  source.create = [create = std::move(source.create), row = name + ".row"](int index) {
    QWidget* made = create(index);
    made->setObjectName(row);
    return made;
  };
  auto list = std::make_unique<TamselList>(std::move(source));
  list->setObjectName(name);
  return TabColumn::Row::made(std::move(list), name);
}

// The rows for the loading and error states: the navigator, lent because the screen keeps it, then
// the one state widget, whose unique_ptr is moved into the column.
std::vector<TabColumn::Row> rowsOf(QWidget& monthNav, std::unique_ptr<QWidget> state) {
  std::vector<TabColumn::Row> rows;
  rows.push_back(TabColumn::Row::lent(monthNav));
  rows.push_back(TabColumn::Row::made(std::move(state)));
  return rows;
}

}  // namespace

// Members are built in declaration order: scroll_ before rows_, which is given *scroll_, and
// monthNav_ last, after onPrev_ and onNext_ already hold the callbacks that makeMonthNav copies;
// monthLabel_ is declared before monthNav_, so its nullptr initializer runs before makeMonthNav
// sets it and does not overwrite it.
BudgetScreen::BudgetScreen(std::function<void()> onPrev, std::function<void()> onNext, std::function<void()> onAdd,
                           QWidget* parent)
    : FilledView(Tamsel::alt(), parent),
      onPrev_(std::move(onPrev)),
      onNext_(std::move(onNext)),
      onAdd_(std::move(onAdd)),
      scroll_(new TamselScroll(24, 16)),
      rows_(*scroll_),
      monthNav_(makeMonthNav()) {
  setObjectName(QStringLiteral("budget"));
  // onAdd_ is read when the button is clicked, not when it is built, and is skipped when empty.
  auto* plus = new NavBarIconButton(QStringLiteral("plus"), [this] {
    if (onAdd_) {
      onAdd_();
    }
  });
  describeAction(plus, QStringLiteral("Add transaction"));
  installTabChrome(this, new TamselNavBar(QStringLiteral("Budget"), std::nullopt, {}, plus), scroll_);
}

QWidget* BudgetScreen::makeMonthNav() {
  // Borrowed by the column: the screen owns it, so no render deletes it.
  auto* nav = new QWidget(this);
  nav->hide();
  auto* line = new QHBoxLayout(nav);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(12);
  // ‹ and › keep the keyboard; a reader hears the month they lead to once it is in (see tell).
  const TamselTextFont monthFont = TamselFont::system(15, QFont::DemiBold);
  monthLabel_ = new TamselLabel(QString(), monthFont, Tamsel::ink(), Qt::AlignHCenter);
  monthLabel_->setObjectName(QStringLiteral("budget.month"));
  // As wide as the widest month, so that › stays under the pointer when the month changes: a quick
  // second click lands on it again.
  qreal widest = 0;
  // Each English month name plus a placeholder year is measured in the label's font and the widest
  // is kept; a widest measure of 131.4 gives a minimum width of ceil(131.4) + 2 = 134. The names
  // are always English, whatever the system locale.
  for (int month = 1; month <= 12; ++month) {
    const QString name = QLocale(QLocale::English).monthName(month) + QStringLiteral(" 0000");
    widest = std::max(widest, TamselLabel::textWidth(name, monthFont));
  }
  monthLabel_->setMinimumWidth(static_cast<int>(std::ceil(widest)) + 2);
  // Each arrow gets a copy of the screen's callback; an empty callback makes that arrow do nothing
  // (see monthButton).
  TamselButton* previous = monthButton(QStringLiteral("\u2039"), onPrev_);
  TamselButton* next = monthButton(QStringLiteral("\u203a"), onNext_);
  describeAction(previous, QStringLiteral("Previous month"));
  describeAction(next, QStringLiteral("Next month"));
  previous->setObjectName(QStringLiteral("budget.previousMonth"));
  next->setObjectName(QStringLiteral("budget.nextMonth"));
  line->addWidget(previous, 0, Qt::AlignVCenter);
  line->addWidget(monthLabel_, 0, Qt::AlignVCenter);
  line->addWidget(next, 0, Qt::AlignVCenter);
  line->addStretch(1);
  return nav;
}

// Checked in order: no month label gives an empty string, which tell() drops; an error gives the
// label alone; no transactions gives "L: no transactions"; otherwise "L: spent S, income I, net
// N", with the totals used as the view model gives them.
QString BudgetScreen::monthNews(const BudgetViewModel& viewModel) {
  const QString month = text(viewModel.monthLabel);
  if (month.isEmpty()) return {};
  if (viewModel.errorMessage) return month;
  if (viewModel.transactions.empty()) return month + ": no transactions";
  return month + ": spent " + text(viewModel.spent) + ", income " + text(viewModel.income) + ", net " +
         text(viewModel.net);
}

// Empty news and news equal to the last news told are dropped; told_ is set before speaking, so
// the same month rendered twice in a row is spoken once.
void BudgetScreen::tell(const QString& news) {
  if (news.isEmpty() || news == told_) return;
  told_ = news;
  TamselLabel::speak(this, news);
}

void BudgetScreen::render(const BudgetViewModel& viewModel) {
  // The label is set before any state is chosen, so the navigator shows the month under the
  // spinner and under an error too.
  monthLabel_->setText(text(viewModel.monthLabel));
  if (viewModel.isLoading) {
    // What comes after a load is told, even when it is what was told before (the tab chosen again).
    told_.clear();
    // Returns before tell(), so nothing is spoken while loading; the next render with content is
    // spoken even if its news matches what was told before.
    rows_.replace(rowsOf(*monthNav_, std::make_unique<TamselSpinner>()), false);
    return;
  }
  // The banner takes the place of the tiles, chart and lists; monthNews still returns the month
  // label, so a reader hears which month the error belongs to.
  if (viewModel.errorMessage) {
    rows_.replace(
        rowsOf(*monthNav_, std::make_unique<TamselBanner>(TamselBanner::Status::danger, text(*viewModel.errorMessage))),
        false);
  } else {
    rows_.replace(monthRows(viewModel), true);
  }
  tell(monthNews(viewModel));
}

// The navigator and the stat tiles, named "budget.stats", are always present; the trend card, the
// category list and the transaction list are each left out when their vector is empty, and a
// section label is added only above a list that is shown.
std::vector<TabColumn::Row> BudgetScreen::monthRows(const BudgetViewModel& viewModel) {
  std::vector<TabColumn::Row> rows;
  rows.push_back(TabColumn::Row::lent(*monthNav_));
  rows.push_back(TabColumn::Row::made(statTiles(viewModel), QStringLiteral("budget.stats")));
  if (!viewModel.trend.empty()) {
    rows.push_back(TabColumn::Row::made(trendCard(viewModel)));
  }
  if (!viewModel.categories.empty()) {
    // The rows are copied into a shared vector that the list's lambdas capture, so the list can
    // still make rows after the view model given to render is gone.
    auto categories = std::make_shared<const std::vector<BudgetCategoryRow>>(viewModel.categories);
    rows.push_back(TabColumn::Row::made(std::make_unique<SectionLabel>(QStringLiteral("By category"))));
    // Every category row answers false to the second callback and carries no subtitle (nullopt),
    // matching each other as the calendar's hasSubtitle does.
    rows.push_back(
        namedList(TamselListRow::source(
                      static_cast<int>(categories->size()), [](int) { return false; },
                      [categories](int index) {
                        const BudgetCategoryRow& row = (*categories)[static_cast<std::size_t>(index)];
                        return TamselListRow::Content{text(row.category), std::nullopt, text(row.amount), {}};
                      }),
                  QStringLiteral("budget.categories")));
  }
  if (!viewModel.transactions.empty()) {
    auto transactions = std::make_shared<const std::vector<BudgetTransactionRow>>(viewModel.transactions);
    rows.push_back(TabColumn::Row::made(std::make_unique<SectionLabel>(QStringLiteral("Transactions"))));
    // Every transaction row answers true to the second callback and carries row.subtitle as its
    // subtitle line.
    rows.push_back(
        namedList(TamselListRow::source(
                      static_cast<int>(transactions->size()), [](int) { return true; },
                      [transactions](int index) {
                        const BudgetTransactionRow& row = (*transactions)[static_cast<std::size_t>(index)];
                        return TamselListRow::Content{text(row.title), text(row.subtitle), text(row.amount), {}};
                      }),
                  QStringLiteral("budget.transactions")));
  }
  return rows;
}

std::unique_ptr<QWidget> BudgetScreen::statTiles(const BudgetViewModel& viewModel) {
  // A narrow window wraps the tiles onto more rows rather than cutting a figure.
  auto tile = [](const QString& label, const std::string& value) {
    // Each tile's object name is "budget.stat." plus the lowercased label, e.g. "budget.stat.net".
    auto* stat = new TamselStat(label, text(value), std::nullopt, true);
    stat->setObjectName("budget.stat." + label.toLower());
    return stat;
  };
  // The tiles go in the fixed order Spent, Income, Net.
  return std::make_unique<TamselStatRow>(std::vector<QWidget*>{tile(QStringLiteral("Spent"), viewModel.spent),
                                                               tile(QStringLiteral("Income"), viewModel.income),
                                                               tile(QStringLiteral("Net"), viewModel.net)},
                                         12);
}

std::unique_ptr<QWidget> BudgetScreen::trendCard(const BudgetViewModel& viewModel) {
  // One bar point per trend point, in the same order, each with its label, spent and income; spent
  // uses the link color and income the good color, in the order the two series titles are given.
  std::vector<TamselBarPoint> points;
  points.reserve(viewModel.trend.size());
  for (const BudgetTrendPoint& point : viewModel.trend) {
    points.push_back(TamselBarPoint{text(point.label), point.spent, point.income});
  }
  auto* chart = new TamselBarChart(std::move(points), QStringLiteral("Spent"), QStringLiteral("Income"), Tamsel::link(),
                                   Tamsel::good(), false);
  return std::make_unique<TamselCard>(18, chart);
}

}  // namespace pelmora
