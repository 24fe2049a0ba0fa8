#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelmora {

// Request and response types have constructors rather than being aggregates: g++ 12 destroys an
// aggregate temporary made inside a co_await expression twice, and these are built in exactly
// such expressions (`co_await http.send({HttpMethod::Get, url})`).
struct HttpHeader {
  HttpHeader() = default;
  HttpHeader(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}

  std::string name;
  std::string value;

  bool operator==(const HttpHeader&) const = default;
};

// Header fields in the order they were added. Names compare without regard to ASCII case, as HTTP
// requires; repeated names are kept.
class HttpHeaders final {
 public:
  HttpHeaders() = default;
  HttpHeaders(std::initializer_list<HttpHeader> headers) : entries_(headers) {}

  void add(std::string name, std::string value);
  // Replaces every field of that name with one.
  void set(std::string name, std::string value);
  void remove(std::string_view name);

  // The first value under `name`.
  std::optional<std::string> get(std::string_view name) const;
  std::vector<std::string> getAll(std::string_view name) const;
  bool contains(std::string_view name) const;

  const std::vector<HttpHeader>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  bool operator==(const HttpHeaders&) const = default;

  static bool namesEqual(std::string_view a, std::string_view b);

 private:
  std::vector<HttpHeader> entries_;
};

}  // namespace pelmora
