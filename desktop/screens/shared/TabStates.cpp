#include "desktop/screens/shared/TabStates.h"

#include "desktop/kit/TamselBanner.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselEmptyState.h"
#include "desktop/screens/shared/TabColumn.h"

namespace pelmora::TabStates {

void showError(TabColumn& rows, const std::string& message, std::function<void()> onRetry) {
  auto* banner = new TamselBanner(TamselBanner::Status::danger, QString::fromStdString(message));
  auto* retry = new TamselButton(QStringLiteral("Retry"), TamselButtonVariant::secondary, TamselSize::small, false,
                                 std::move(onRetry));
  rows.replace({banner, retry}, false, [retry] { return retry; });
}

QWidget* emptyCard(const QString& icon, const QString& title, const std::string& subtitle, const char* fallback) {
  const QString text = subtitle.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(subtitle);
  return new TamselCard(18, new TamselEmptyState(icon, title, text));
}

}  // namespace pelmora::TabStates
