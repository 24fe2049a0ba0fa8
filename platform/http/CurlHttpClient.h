#pragma once

#include "platform/http/CurlTransport.h"
#include "platform/http/HttpClient.h"

#include <memory>

namespace pelmora {

// The program's HTTP client: every request runs on one libcurl transport thread and resumes the
// awaiting task on its own executor. Cancelling the awaiting job aborts the transfer.
class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(TransferLimits limits = {});
  // Aborts what is still running (those requests end with a CancellationError) and stops the
  // transport thread.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  Task<HttpResponse> send(HttpRequest request) override;

 private:
  std::shared_ptr<CurlTransport> transport_;
};

}  // namespace pelmora
