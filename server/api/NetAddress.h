#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace pelmora::server {

// An IP address in one binary form: IPv4 is kept as its IPv4-mapped IPv6 address, so one machine's
// address is one value whether it arrived over IPv4 or as ::ffff:a.b.c.d. Read once, where it
// enters (a socket's peer, a proxy's header), and carried as it is from there. A default one is
// no address.
class NetAddress final {
 public:
  using Bytes = std::array<unsigned char, 16>;

  NetAddress() = default;
  static NetAddress v4(std::uint32_t hostOrder);
  static NetAddress v6(const Bytes& bytes) { return NetAddress(bytes); }
  // The address `text` spells (IPv4 dotted, or IPv6 in any of its forms); no address when it is
  // none, or longer than any address.
  static NetAddress fromText(std::string_view text);

  bool empty() const { return !valid_; }
  bool isV4() const;
  // 127/8, and ::1: the machine itself, however it is reached.
  bool isLoopback() const;
  const Bytes& bytes() const { return bytes_; }
  // IPv4 dotted, or IPv6 in its usual short form; "" for no address.
  std::string text() const;

  friend bool operator==(const NetAddress&, const NetAddress&) = default;

 private:
  explicit NetAddress(const Bytes& bytes) : bytes_(bytes), valid_(true) {}

  Bytes bytes_{};
  bool valid_ = false;
};

}  // namespace pelmora::server
