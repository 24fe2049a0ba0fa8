#include "desktop/map/MapNetworkModule.h"

#include "desktop/map/network/MapNetworkEntry.h"
#include "platform/loader/RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string>

namespace pelmora {

namespace {

constexpr const char* kModule = "libpelmora-map-network.so";

using OpenNetwork = decltype(&pelmora_map_network_open);

// Beside the program (the build puts it there), else where the install puts it, found from the
// program's own folder (PELMORA_MODULE_FOLDER is the install's library folder as seen from its
// program folder). By full path only: a bare name would let the library path choose what code runs
// here.
OpenNetwork open() {
  const QDir programs(QCoreApplication::applicationDirPath());
  const QString beside = programs.filePath(QString::fromLatin1(kModule));
  const QString installed =
      QDir::cleanPath(programs.filePath(QStringLiteral(PELMORA_MODULE_FOLDER "/") + QString::fromLatin1(kModule)));
  for (const QString& path : {beside, installed}) {
    if (!QFileInfo::exists(path)) continue;
    const RuntimeLibrary module(QFile::encodeName(path).toStdString());
    OpenNetwork entry = nullptr;
    module.bind(entry, "pelmora_map_network_open");
    return entry;
  }
  throw LibraryMissing(std::string(kModule) + " is neither beside the program nor at " +
                       QFile::encodeName(installed).toStdString());
}

}  // namespace

std::unique_ptr<MapNetwork> openMapNetwork(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner) {
  const OpenNetwork* entry = libraryForLife<open>("no map tiles and no address search");
  if (entry == nullptr) return nullptr;
  return std::unique_ptr<MapNetwork>((*entry)(cacheDirectory, cacheBytes, owner));
}

}  // namespace pelmora
