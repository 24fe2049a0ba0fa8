#pragma once

#include <cstddef>
#include <string>

namespace pelmora::testing {

// Request bodies at the size limit in the shapes no request has, for the tests and the benchmark
// of what reading them costs.

// Short distinct keys, so that one body the size limit admits holds 131,000 of them.
inline std::string wideObject(std::size_t keys) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string body = "{";
  for (std::size_t key = 0; key < keys; ++key) {
    if (key > 0) body += ',';
    body += '"';
    for (std::size_t rest = key, place = 0; place < 3; ++place, rest /= letters.size())
      body += letters[rest % letters.size()];
    body += "\":0";
  }
  return body + "}";
}

// `open` `times` times, then `middle`, then `close` `times` times.
inline std::string repeated(const std::string& open, const std::string& middle, const std::string& close,
                            std::size_t times) {
  std::string body;
  body.reserve((open.size() + close.size()) * times + middle.size());
  for (std::size_t i = 0; i < times; ++i) body += open;
  body += middle;
  for (std::size_t i = 0; i < times; ++i) body += close;
  return body;
}

}  // namespace pelmora::testing
