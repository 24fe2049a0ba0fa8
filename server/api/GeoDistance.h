#pragma once

namespace pelmora::server {

// The great-circle distance between two positions given in degrees, in metres.
double distanceMeters(double lat1, double lon1, double lat2, double lon2);

}  // namespace pelmora::server
