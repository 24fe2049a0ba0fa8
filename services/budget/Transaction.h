#pragma once

#include "services/values/Record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace pelmora {

// One recorded expense or income. The amount carries no sign: `type` says which way the money went
// ("expense" is money spent, anything else money received).
struct Transaction {
  Transaction() = default;
  Transaction(std::string id, std::int32_t amountCents, std::string type, std::string category,
              std::optional<std::string> merchant, std::string occurredOn, std::optional<std::string> note)
      : id(std::move(id)),
        amountCents(amountCents),
        type(std::move(type)),
        category(std::move(category)),
        merchant(std::move(merchant)),
        occurredOn(std::move(occurredOn)),
        note(std::move(note)) {}

  std::string id;
  std::int32_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;

  PELMORA_RECORD(Transaction, id, amountCents, type, category, merchant, occurredOn, note)
};

// A transaction to create; the service assigns the id.
struct NewTransaction {
  NewTransaction() = default;
  NewTransaction(std::int32_t amountCents, std::string type, std::string category, std::optional<std::string> merchant,
                 std::string occurredOn, std::optional<std::string> note)
      : amountCents(amountCents),
        type(std::move(type)),
        category(std::move(category)),
        merchant(std::move(merchant)),
        occurredOn(std::move(occurredOn)),
        note(std::move(note)) {}

  std::int32_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;

  PELMORA_RECORD(NewTransaction, amountCents, type, category, merchant, occurredOn, note)
};

}  // namespace pelmora
