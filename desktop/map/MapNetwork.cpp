#include "desktop/map/MapNetwork.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <dlfcn.h>

namespace pelmora {

namespace {

constexpr const char* kModule = "libpelmora-map-network.so";
constexpr const char* kEntry = "pelmora_map_network_open";

using OpenNetwork = MapNetwork* (*)(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner);

// Beside the program (the build puts it there), else in the installed program's library folder. By
// full path only: a bare name would let the library path choose what code runs here.
void* openModule() {
  const QDir programs(QCoreApplication::applicationDirPath());
  const QString beside = programs.filePath(QString::fromLatin1(kModule));
  const QString installed =
      programs.filePath(QStringLiteral("../" PELMORA_MODULE_FOLDER "/") + QString::fromLatin1(kModule));
  for (const QString& path : {beside, installed}) {
    if (!QFileInfo::exists(path)) continue;
    if (void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) return handle;
    const char* reason = dlerror();
    qWarning("map: the network module cannot be loaded: %s", reason != nullptr ? reason : kModule);
    return nullptr;
  }
  qWarning("map: the network module %s is missing; no tiles and no address search", kModule);
  return nullptr;
}

OpenNetwork entry() {
  // Opened once and never closed, as a linked library would be.
  static const OpenNetwork open = []() -> OpenNetwork {
    void* handle = openModule();
    if (handle == nullptr) return nullptr;
    auto* found = reinterpret_cast<OpenNetwork>(dlsym(handle, kEntry));
    if (found == nullptr) qWarning("map: the network module lacks %s", kEntry);
    return found;
  }();
  return open;
}

}  // namespace

std::unique_ptr<MapNetwork> MapNetwork::open(const QString& cacheDirectory, qint64 cacheBytes, QObject* owner) {
  const OpenNetwork open = entry();
  if (open == nullptr) return nullptr;
  return std::unique_ptr<MapNetwork>(open(cacheDirectory, cacheBytes, owner));
}

}  // namespace pelmora
