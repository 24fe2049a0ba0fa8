#pragma once

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "services/budget/Transaction.h"
#include "services/values/Record.h"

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

  PELMORA_RECORD(TransactionDto, id, amountCents, type, category, merchant, occurredOn, note)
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

  PELMORA_RECORD(CreateTransactionDto, amountCents, type, category, merchant, occurredOn, note)
};

}  // namespace pelmora
