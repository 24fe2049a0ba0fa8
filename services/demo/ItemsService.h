#pragma once

#include "services/values/Record.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelmora {

// One entry of the demo catalogue; `value` is display text, already formatted.
struct Item {
  Item() = default;
  Item(std::string id, std::string name, std::string value, std::string detail)
      : id(std::move(id)), name(std::move(name)), value(std::move(value)), detail(std::move(detail)) {}

  std::string id;
  std::string name;
  std::string value;
  std::string detail;

  PELMORA_RECORD(Item, id, name, value, detail)
};

class ItemsServiceInterface {
 public:
  virtual ~ItemsServiceInterface() = default;
  virtual std::vector<Item> items() const = 0;
  // Nothing for an id the catalogue does not hold.
  virtual std::optional<Item> item(const std::string& id) const = 0;
};

// A fixed catalogue of four demo items that never changes.
class ItemsService final : public ItemsServiceInterface {
 public:
  ItemsService();

  std::vector<Item> items() const override;
  std::optional<Item> item(const std::string& id) const override;

 private:
  std::vector<Item> items_;
};

}  // namespace pelmora
