#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/budget/Transaction.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// One transaction as the server sends it.
struct TransactionDto {
  std::string id;
  std::int32_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;

  static TransactionDto fromJson(const JsonReader& json);
  Transaction toDomain() const;

  bool operator==(const TransactionDto&) const = default;
  std::string toString() const;
};

// The body of a new transaction; an absent merchant or note is left out rather than sent as null.
struct CreateTransactionDto {
  std::int32_t amountCents = 0;
  std::string type;
  std::string category;
  std::optional<std::string> merchant;
  std::string occurredOn;
  std::optional<std::string> note;

  static CreateTransactionDto from(const NewTransaction& transaction);
  void toJson(JsonWriter& json) const;

  bool operator==(const CreateTransactionDto&) const = default;
  std::string toString() const;
};

}  // namespace pelmora
