#pragma once

#include "desktop/map/MapNetwork.h"

#include <QString>
#include <QtGlobal>

#include <memory>

class QObject;

namespace pelmora {

// Opens the network module (once for the process) and makes a network whose Qt objects are children
// of `owner`, with a disk cache in `cacheDirectory` unless that is empty. Null, once said on the
// standard error, when the module cannot be opened: the map then draws its own background and
// searches only positions.
std::unique_ptr<MapNetwork> openMapNetwork(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner);

}  // namespace pelmora
