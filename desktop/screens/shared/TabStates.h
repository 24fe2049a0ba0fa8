#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace pelmora {

class TabColumn;

// The rows a tab shows in place of its list.
namespace TabStates {

// Shows the danger banner with the message as it comes and a small "Retry" under it, which takes
// the keyboard that was in the column.
void showError(TabColumn& rows, const std::string& message, std::function<void()> onRetry);

// A card around the kit's empty state; `subtitle` replaced by `fallback` when it is empty.
std::unique_ptr<QWidget> emptyCard(const QString& icon, const QString& title, const std::string& subtitle,
                                   const char* fallback);

}  // namespace TabStates

}  // namespace pelmora
