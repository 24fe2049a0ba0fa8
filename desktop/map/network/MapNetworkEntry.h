#pragma once

#include "desktop/map/MapNetwork.h"

#include <QString>
#include <QtGlobal>

class QObject;

// The network module's one entry, which the program finds by name when it opens the module: a
// network whose Qt objects are children of `owner`, with a disk cache in `cacheDirectory` unless that
// is empty. The caller owns what it returns.
extern "C" __attribute__((visibility("default"))) pelmora::MapNetwork* pelmora_map_network_open(
    const QString& cacheDirectory, qint64 cacheBytes, QObject* owner);
