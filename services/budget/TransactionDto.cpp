/*
 * Reads stored transactions from JSON and writes the body for a new one. Merchant and note are
 * read with `nullable` where the other fields are `required`, and a `NewTransaction` is copied
 * into the create body field by field.
 */
#include "services/budget/TransactionDto.h"

namespace pelmora {

TransactionDto TransactionDto::fromJson(const JsonReader& json) {
  TransactionDto dto;
  dto.id = json.required<std::string>("id");
  dto.amountCents = json.required<std::int32_t>("amountCents");
  dto.type = json.required<std::string>("type");
  dto.category = json.required<std::string>("category");
  // Only merchant and note go through `nullable`; every other field uses `required`.
  dto.merchant = json.nullable<std::string>("merchant");
  dto.occurredOn = json.required<std::string>("occurredOn");
  dto.note = json.nullable<std::string>("note");
  return dto;
}

Transaction TransactionDto::toDomain() const {
  return Transaction(id, amountCents, type, category, merchant, occurredOn, note);
}

// The fields are copied in declaration order; there is no id, since the service assigns it.
CreateTransactionDto CreateTransactionDto::from(const NewTransaction& transaction) {
  return {transaction.amountCents, transaction.type,       transaction.category,
          transaction.merchant,    transaction.occurredOn, transaction.note};
}

// Keys are written in the same order as the record's fields.
void CreateTransactionDto::toJson(JsonWriter& json) const {
  json.field("amountCents", amountCents)
      .field("type", type)
      .field("category", category)
      .fieldOmitDefault("merchant", merchant, std::nullopt)
      .field("occurredOn", occurredOn)
      .fieldOmitDefault("note", note, std::nullopt);
}

}  // namespace pelmora
