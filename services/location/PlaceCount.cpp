/*
 * Counts the household's saved places by reading the whole list from the service and taking its
 * size.
 */
#include "services/location/PlaceCount.h"

#include "platform/json/JsonText.h"
#include "services/api/ApiRequest.h"
#include "services/api/ServiceError.h"
#include "services/location/LocationDtos.h"

#include <vector>

namespace pelmora {

Task<std::size_t> countPlaces(std::shared_ptr<AuthenticatedApiClient> api) {
  HttpResponse response = co_await sendTo(api, HttpMethod::Get, "/places");
  // Any status other than 200 throws, so a refused read is never reported as zero places.
  if (response.status != 200) throw failure(*api, response, "Couldn't load your places");
  co_return readJson<std::vector<PlaceDto>>(response.body).size();
}

}  // namespace pelmora
