#pragma once

#include "server/http/HttpFrontend.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace pelmora::server {

// One line per answered request: time, method, path template, status and duration, as
// key=value pairs. Never the path's ids, the query, a body or a header value.
class AccessLog final {
 public:
  explicit AccessLog(std::FILE* sink) : sink_(sink) {}

  static std::string line(const Exchange& exchange, std::int64_t epochMillis);
  void write(const Exchange& exchange);

 private:
  std::FILE* sink_;
  std::mutex mutex_;
};

}  // namespace pelmora::server
