/*
 * Builds the four fixed HttpError messages; each is plain text meant for a user and carries
 * nothing from the request.
 */
#include "platform/http/HttpError.h"

namespace pelmora {

HttpError HttpError::unreachable() {
  return HttpError("Couldn't reach the server. Check your connection and try again.");
}

HttpError HttpError::insecure() { return HttpError("Couldn't make a secure connection to the server."); }

HttpError HttpError::invalidAddress() { return HttpError("The server address isn't valid."); }

HttpError HttpError::invalidRequest() { return HttpError("The request couldn't be sent."); }

}  // namespace pelmora
