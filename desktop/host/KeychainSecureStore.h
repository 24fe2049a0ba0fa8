#pragma once

#include "services/session/SecureStore.h"

#include <optional>
#include <string>

namespace pelmora {

// The session's secrets in the desktop's Secret Service (the login keyring), one item per key in
// the default collection: schema "org.pelmora.Pelmora", attribute "service" = this store's service
// name and "account" = the key.
//
// Fails closed: when no Secret Service answers, or the default collection is missing or locked,
// reads give nothing and writes keep nothing. It never asks the user to unlock or create a
// keyring from inside a call, and never falls back to a plain file; the user simply signs in
// again. No cache of secrets: every call goes to the service. Calls block for the D-Bus round trip.
//
// The connection to the service (a D-Bus handshake and a session key exchange) is made once and
// shared by every store: it is the costly part of the first read, which the start waits for.
class KeychainSecureStore final : public SecureStore {
 public:
  explicit KeychainSecureStore(std::string service);

  // Begins connecting on a thread of its own, so the sign-in read at start finds the connection
  // made; the first call waits for it. Harmless when no service answers: calls then try again.
  static void connectEarly();

  std::optional<std::string> get(const std::string& key) const override;
  // Replaces the value of an existing item in place, else adds one.
  void put(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

  const std::string& service() const { return service_; }

 private:
  std::string service_;
};

}  // namespace pelmora
