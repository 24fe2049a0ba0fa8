/*
 * Holds a fixed demo catalogue built once in the constructor. items() returns a copy of the whole
 * vector, and item() searches it from the front by id.
 */
#include "services/demo/ItemsService.h"

#include <algorithm>

namespace pelmora {

ItemsService::ItemsService()
    : items_{
          {"1", "Growth Fund", "$12,400", "A diversified equity growth fund, up 8.2% this year."},
          {"2", "Treasury Bonds", "$8,150", "Government bonds maturing 2031, yielding 4.1%."},
          {"3", "Tech ETF", "$23,900", "A technology sector index ETF tracking the top 100 names."},
          {"4", "Cash", "$3,275", "Available balance in your settlement account."},
      } {}

std::vector<Item> ItemsService::items() const { return items_; }

std::optional<Item> ItemsService::item(const std::string& id) const {
  // The first match wins. An id the catalogue lacks, such as "5", finds nothing and yields an
  // empty optional.
  auto found = std::find_if(items_.begin(), items_.end(), [&](const Item& item) { return item.id == id; });
  if (found == items_.end()) return std::nullopt;
  return *found;
}

}  // namespace pelmora
