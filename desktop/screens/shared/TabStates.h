#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace pelmora {

// The rows a tab shows in place of its list.
namespace TabStates {

// The danger banner with the message as it comes, and a small "Retry" under it.
std::vector<QWidget*> errorRows(const std::string& message, std::function<void()> onRetry);

// A card around the kit's empty state; `subtitle` replaced by `fallback` when it is empty.
QWidget* emptyCard(const QString& icon, const QString& title, const std::string& subtitle, const char* fallback);

}  // namespace TabStates

}  // namespace pelmora
