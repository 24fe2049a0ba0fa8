#pragma once

#include "platform/async/Task.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResponse.h"

namespace pelmora {

// Sends one request. Resumes on the awaiting task's executor with the response, whatever its
// status; fails only with an HttpError for a transport failure, or a CancellationError when the
// awaiting job is cancelled (the transfer is then aborted).
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual Task<HttpResponse> send(HttpRequest request) = 0;
};

}  // namespace pelmora
