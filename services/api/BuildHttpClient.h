#pragma once

#include "platform/http/HttpClient.h"

#include <memory>

namespace pelmora {

// The one HTTP client of a run, shared by every API client: JSON in both directions, every status
// a normal response, no retries, cookies or caching. A hostile or broken server is bounded by the
// transport's limits: answers of at most 8 MiB, a 15 s connect and a 30 s stall time-out.
std::shared_ptr<HttpClient> buildHttpClient();

}  // namespace pelmora
