/*
 * Keeps header fields in a vector in the order they were added and finds them by name, ignoring
 * ASCII case; every lookup scans the whole list.
 */
#include "platform/http/HttpHeaders.h"

#include <algorithm>
#include <utility>

namespace pelmora {

namespace {
// Folds only A to Z, so bytes outside ASCII must match exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool HttpHeaders::namesEqual(std::string_view a, std::string_view b) {
  // The four-iterator std::equal also compares lengths, so "Accept" never matches
  // "Accept-Language".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) == lower(y); });
}

void HttpHeaders::add(std::string name, std::string value) { entries_.push_back({std::move(name), std::move(value)}); }

void HttpHeaders::set(std::string name, std::string value) {
  // Removing first drops every earlier field of that name, repeats included, and the new one goes
  // to the end.
  remove(name);
  add(std::move(name), std::move(value));
}

void HttpHeaders::remove(std::string_view name) {
  std::erase_if(entries_, [&](const HttpHeader& header) { return namesEqual(header.name, name); });
}

std::optional<std::string> HttpHeaders::get(std::string_view name) const {
  for (const HttpHeader& header : entries_) {
    if (namesEqual(header.name, name)) return header.value;
  }
  return std::nullopt;
}

std::vector<std::string> HttpHeaders::getAll(std::string_view name) const {
  std::vector<std::string> values;
  for (const HttpHeader& header : entries_) {
    if (namesEqual(header.name, name)) values.push_back(header.value);
  }
  return values;
}

bool HttpHeaders::contains(std::string_view name) const { return get(name).has_value(); }

}  // namespace pelmora
