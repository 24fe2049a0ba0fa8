#pragma once

namespace pelmora {

inline constexpr double kMetersPerDegree = 111320.0;

// Flat-earth distance in metres, scaling longitude by the cosine of the first point's latitude:
// cheap enough for every fix, and exact enough at the tens of metres the upload throttle compares.
double flatDistanceMeters(double fromLatitude, double fromLongitude, double toLatitude, double toLongitude);

}  // namespace pelmora
