#pragma once

#include "services/session/SecureStore.h"

#include <optional>
#include <string>
#include <vector>

namespace pelmora {

// The session's secrets in the desktop's Secret Service (the login keyring), one item per key in
// the default collection: schema "org.pelmora.Pelmora", attribute "service" = this store's service
// name and "account" = the key.
//
// Fails closed: when no Secret Service answers, or the default collection is missing or locked,
// reads give nothing and writes keep nothing. It never asks the user to unlock or create a
// keyring from inside a call, and never falls back to a plain file; the user simply signs in
// again. No cache of secrets: every call goes to the service, but for the start's early read
// (connectEarly). Calls block for the D-Bus round trip.
//
// The connection to the service (a D-Bus handshake and a session key exchange) and the lookup of
// its default collection are made once and shared by every store: they are the costly part of the
// first read, which the start waits for.
class KeychainSecureStore final : public SecureStore {
 public:
  explicit KeychainSecureStore(std::string service);

  // Begins connecting and finding the default collection on a thread of its own, and then reads
  // `keys` of the store named `service`, so the sign-in read at start finds all of it ready; the
  // first call waits for it. Each value read so is handed to the first get of its key, unless a
  // put or remove of that key came first; every other call goes to the service. Harmless when no
  // service answers: calls then try again.
  static void connectEarly(std::string service = {}, std::vector<std::string> keys = {});

  std::optional<std::string> get(const std::string& key) const override;
  // Replaces the value of an existing item in place, else adds one.
  void put(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

  const std::string& service() const { return service_; }

 private:
  std::string service_;
};

}  // namespace pelmora
