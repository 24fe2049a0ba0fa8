#include "platform/http/CurlHttpClient.h"

#include "platform/async/Suspend.h"

#include <exception>
#include <functional>
#include <utility>

namespace pelmora {

namespace {

// Holds the transport itself, so a task made by send() but started later never reaches into a
// client that is gone.
Starter<HttpResponse> transferOn(std::shared_ptr<CurlTransport> transport, HttpRequest request) {
  return [transport = std::move(transport), request = std::move(request)](
             std::shared_ptr<Completion<HttpResponse>> completion) mutable -> std::function<void()> {
    // The task may resume on another thread before this returns, ending the frame that holds this
    // lambda: from the start of the transfer on, only locals are touched.
    std::shared_ptr<CurlTransport> local = transport;
    CurlTransport::TransferId id = local->start(
        std::move(request), [completion](HttpResponse response) { completion->resolve(std::move(response)); },
        [completion](std::exception_ptr error) { completion->fail(std::move(error)); });
    return [local, id] { local->cancel(id); };
  };
}

}  // namespace

CurlHttpClient::CurlHttpClient(TransferLimits limits) : transport_(std::make_shared<CurlTransport>(limits)) {}

CurlHttpClient::~CurlHttpClient() { transport_->stop(); }

Task<HttpResponse> CurlHttpClient::send(HttpRequest request) {
  return suspendUntil<HttpResponse>(transferOn(transport_, std::move(request)));
}

}  // namespace pelmora
