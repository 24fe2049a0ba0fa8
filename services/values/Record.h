#pragma once

#include "services/values/RecordText.h"
#include "services/values/Redacted.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A value record names its fields once, and its hash and text form follow that list; equality is
// the compiler's own, so a field missing from the list still counts there:
//
//   struct Place {
//     std::string id;
//     std::string name;
//     PELMORA_RECORD(Place, id, name)
//   };
//
// The text form is "Place(id=…, name=…)", fields in the order listed. Fields that hold a password or
// a token are listed again in PELMORA_SECRET_FIELDS, and their text only says whether they are empty;
// a secret must be plain text, so that no other kind of field can print one in the clear.
#define PELMORA_RECORD(Type, ...)                                                              \
  static constexpr std::string_view kRecordName = #Type;                                       \
  static constexpr auto kFieldNames =                                                          \
      ::pelmora::record::fieldNames<::pelmora::record::nameCount(#__VA_ARGS__)>(#__VA_ARGS__); \
  auto fields() const { return std::tie(__VA_ARGS__); }                                        \
  bool operator==(const Type& other) const = default;                                          \
  std::string toString() const { return ::pelmora::record::text(*this); }

#define PELMORA_SECRET_FIELDS(...)      \
  static constexpr auto kSecretFields = \
      ::pelmora::record::fieldNames<::pelmora::record::nameCount(#__VA_ARGS__)>(#__VA_ARGS__);

namespace pelmora::record {

constexpr std::size_t nameCount(std::string_view list) {
  std::size_t count = 1;
  for (char c : list) count += c == ',' ? 1 : 0;
  return count;
}

constexpr std::string_view trimmed(std::string_view name) {
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// The names in a stringised macro argument list ("id, name").
template <std::size_t N>
constexpr std::array<std::string_view, N> fieldNames(std::string_view list) {
  std::array<std::string_view, N> names{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = list.find(',');
    names[i] = trimmed(list.substr(0, comma));
    list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
  }
  return names;
}

template <class T>
concept Record = requires(const T& record) {
  { T::kRecordName } -> std::convertible_to<std::string_view>;
  T::kFieldNames;
  record.fields();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// How one field reads: text as it is, numbers in plain decimal, an absent value as "null", a list
// in brackets, an enumeration by its own toString, a nested record by its text form.
template <class T>
std::string fieldText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (std::is_arithmetic_v<T>) {
    return record_text::numberText(value);
  } else if constexpr (std::is_enum_v<T>) {
    return toString(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? fieldText(*value) : std::string("null");
  } else if constexpr (IsVector<T>::value) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) text += (i > 0 ? ", " : "") + fieldText(value[i]);
    return text + "]";
  } else {
    return value.toString();
  }
}

template <Record T>
constexpr bool isSecret(std::string_view name) {
  if constexpr (requires { T::kSecretFields; }) {
    for (std::string_view secret : T::kSecretFields) {
      if (secret == name) return true;
    }
  }
  return false;
}

// A secret named that is not a field would print in the clear.
template <Record T>
constexpr bool secretsAreFields() {
  if constexpr (requires { T::kSecretFields; }) {
    for (std::string_view secret : T::kSecretFields) {
      bool found = false;
      for (std::string_view name : T::kFieldNames) found = found || name == secret;
      if (!found) return false;
    }
  }
  return true;
}

template <Record T>
using FieldTypes = std::remove_cvref_t<decltype(std::declval<const T&>().fields())>;

// Every secret field holds plain text, the one kind whose text form hides it.
template <Record T>
constexpr bool secretsAreText() {
  return []<std::size_t... I>(std::index_sequence<I...>) {
    return ((!isSecret<T>(T::kFieldNames[I]) ||
             std::is_same_v<std::remove_cvref_t<std::tuple_element_t<I, FieldTypes<T>>>, std::string>)&&...);
  }
  (std::make_index_sequence<std::tuple_size_v<FieldTypes<T>>>());
}

template <Record T>
std::string text(const T& record) {
  static_assert(secretsAreFields<T>(), "every secret field is one of the record's fields");
  static_assert(secretsAreText<T>(), "every secret field is plain text");
  std::string text = std::string(T::kRecordName) + "(";
  std::size_t index = 0;
  std::apply(
      [&](const auto&... values) {
        auto append = [&](const auto& value) {
          const std::string_view name = T::kFieldNames[index++];
          if (index > 1) text += ", ";
          text.append(name) += "=";
          if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
            if (isSecret<T>(name)) {
              text += redacted(value);
              return;
            }
          }
          text += fieldText(value);
        };
        (append(values), ...);
      },
      record.fields());
  return text + ")";
}

template <Record T>
std::size_t hash(const T& record) {
  return std::apply([](const auto&... values) { return record_text::hashOf(values...); }, record.fields());
}

}  // namespace pelmora::record

namespace pelmora {

// Found by argument-dependent lookup, so test failures print records by their text form.
template <record::Record T>
std::ostream& operator<<(std::ostream& out, const T& record) {
  return out << record.toString();
}

}  // namespace pelmora

template <pelmora::record::Record T>
struct std::hash<T> {
  std::size_t operator()(const T& record) const noexcept { return pelmora::record::hash(record); }
};
