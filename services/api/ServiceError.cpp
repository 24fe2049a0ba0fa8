#include "services/api/ServiceError.h"

namespace pelmora {

ServiceError failure(int status, const std::string& fallback) {
  if (status == 401) return ServiceError("Your session expired. Please sign in again.");
  if (status == 422) return ServiceError("Please check the details and try again.");
  return ServiceError(fallback + " (" + std::to_string(status) + ").");
}

}  // namespace pelmora
