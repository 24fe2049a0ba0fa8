/*
 * Builds the rows a tab shows instead of its list. The error state, a banner and a Retry button,
 * goes straight into the column, and the empty state comes back as a card for the caller to place.
 */
#include "desktop/screens/shared/TabStates.h"

#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/screens/shared/TabColumn.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace pelmora::TabStates {

void showError(TabColumn& rows, const std::string& message, std::function<void()> onRetry) {
  auto retry = std::make_unique<TamselButton>(QStringLiteral("Retry"), TamselButtonVariant::secondary,
                                              TamselSize::small, false, std::move(onRetry));
  // The unique_ptr is moved into the rows below, so the keeper holds only this guarded pointer,
  // which reads null once the button is destroyed.
  QPointer<TamselButton> taker(retry.get());
  std::vector<TabColumn::Row> shown;
  shown.push_back(TabColumn::Row::made(
      std::make_unique<TamselBanner>(TamselBanner::Status::danger, QString::fromStdString(message))));
  shown.push_back(TabColumn::Row::made(std::move(retry)));
  // false: the error is not the content list, so the scroll place saved for the list stays for
  // when the list returns.
  rows.replace(std::move(shown), false, [taker] { return taker.data(); });
}

std::unique_ptr<QWidget> emptyCard(const QString& icon, const QString& title, const std::string& subtitle,
                                   const char* fallback) {
  // An empty subtitle takes the fallback, read as UTF-8.
  const QString text = subtitle.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(subtitle);
  return std::make_unique<TamselCard>(18, new TamselEmptyState(icon, title, text));
}

}  // namespace pelmora::TabStates
