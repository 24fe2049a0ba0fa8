/*
 * Backs the run's shared HTTP client with the curl-based transport.
 */
#include "services/api/BuildHttpClient.h"

#include "platform/http/CurlHttpClient.h"

namespace pelmora {

std::shared_ptr<HttpClient> buildHttpClient() { return std::make_shared<CurlHttpClient>(); }

}  // namespace pelmora
