/*
 * Builds debug text for both transaction records. An absent merchant or note prints as the word
 * null, and the id appears only for a stored transaction.
 */
#include "services/budget/Transaction.h"

namespace pelmora {

namespace {

// A value that is present is printed bare, without quotes.
std::string orNull(const std::optional<std::string>& text) { return text ? *text : "null"; }

}  // namespace

std::string Transaction::toString() const {
  // Type prints as given, so an expense and an income of 1250 cents differ only in the `type=`
  // text.
  return "Transaction(id=" + id + ", amountCents=" + std::to_string(amountCents) + ", type=" + type +
         ", category=" + category + ", merchant=" + orNull(merchant) + ", occurredOn=" + occurredOn +
         ", note=" + orNull(note) + ")";
}

std::string NewTransaction::toString() const {
  return "NewTransaction(amountCents=" + std::to_string(amountCents) + ", type=" + type + ", category=" + category +
         ", merchant=" + orNull(merchant) + ", occurredOn=" + occurredOn + ", note=" + orNull(note) + ")";
}

}  // namespace pelmora
