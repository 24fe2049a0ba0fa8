#pragma once

#include "platform/http/HttpClient.h"

#include <memory>

namespace pelmora {

// The one HTTP client of a run, shared by every API client: JSON in both directions, every status
// a normal response, no time-outs, retries, cookies or caching.
std::shared_ptr<HttpClient> buildHttpClient();

}  // namespace pelmora
