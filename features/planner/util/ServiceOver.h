#pragma once

#include <memory>
#include <utility>

namespace pelmora {

// A service made over a client it keeps alive: the services hold their client by reference, while a
// unit's component and the tasks of its forms may outlive the component that handed the client over.
template <class Interface, class Service, class Client>
std::shared_ptr<Interface> makeServiceOver(std::shared_ptr<Client> client) {
  struct Holder {
    explicit Holder(std::shared_ptr<Client> owned) : client(std::move(owned)), service(*client) {}
    std::shared_ptr<Client> client;
    Service service;
  };
  auto holder = std::make_shared<Holder>(std::move(client));
  return std::shared_ptr<Interface>(holder, &holder->service);
}

}  // namespace pelmora
