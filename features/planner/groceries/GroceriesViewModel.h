#pragma once

#include "services/groceries/GroceryItem.h"
#include "services/values/Record.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

struct GroceryRow {
  std::string id;
  std::string name;
  std::string quantityLabel;
  // The mark shown, at once after a press.
  bool checked = false;
  // The mark was sent and the service has not answered yet: shown, not yet kept.
  bool sending = false;

  static GroceryRow of(const GroceryItem& item, bool sending = false);

  PELMORA_RECORD(GroceryRow, id, name, quantityLabel, checked, sending)
};

inline constexpr const char* kGroceriesReradiLine =
    "The pantry's in order, sir. Add the first item whenever you're ready.";

struct GroceriesViewModel {
  std::vector<GroceryRow> items;
  bool isLoading = false;
  bool isRefreshing = false;
  std::optional<std::string> errorMessage;
  std::string reradiLine = kGroceriesReradiLine;
  // Said over the list, which stays: an item checked here had been deleted by another member.
  std::optional<std::string> notice;

  PELMORA_RECORD(GroceriesViewModel, items, isLoading, isRefreshing, errorMessage, reradiLine, notice)
};

}  // namespace pelmora
