#pragma once

#include "desktop/map/MapNetwork.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace pelmora {

// Where raster tiles come from. The template holds {z}, {x} and {y}; only http and https are used,
// so a setting can never make the map read local files.
struct MapTileSettings final {
  QString urlTemplate;
  QString attribution;
  QString cacheDirectory;

  // PELMORA_MAP_TILE_URL, PELMORA_MAP_ATTRIBUTION, and "map-tiles" under the XDG cache folder.
  static MapTileSettings fromEnvironment();
  bool isUsable() const;

  friend bool operator==(const MapTileSettings&, const MapTileSettings&) = default;
};

// Loads, decodes and keeps the background tiles of every map in the process. Tiles come from the
// network through a disk cache (fresh copies are served without asking; a copy of any age stands in
// when the server cannot be reached) and are kept decoded in memory. Nothing here blocks: a missing
// tile is asked for and the map draws its own background until `tileArrived`.
class MapTileSource final : public QObject {
  Q_OBJECT

 public:
  explicit MapTileSource(MapTileSettings settings, QObject* parent = nullptr);
  ~MapTileSource() override;

  // One source per settings, shared by the maps that are open; made from the environment.
  static std::shared_ptr<MapTileSource> shared();
  static std::shared_ptr<MapTileSource> shared(const MapTileSettings& settings);

  bool isConfigured() const { return configured_; }
  const QString& attribution() const { return settings_.attribution; }

  // The decoded tile when it is in memory. Otherwise it is asked for (once; a failed tile again
  // after a pause) and the answer is null. x must be in [0, 2^z).
  const QImage* tile(int z, int x, int y);

  static constexpr int kMaxZoom = 19;
  // Limits on what a tile server may send: bytes on the wire and pixels per side.
  static constexpr qint64 kMaxTileBytes = 2 * 1024 * 1024;
  static constexpr int kMaxTileSide = 1024;

 signals:
  void tileArrived();

 private:
  void dispatch();
  void send(quint64 key, bool cacheOnly);
  void finished(const MapAnswer& answer, quint64 key, bool cacheOnly);
  QUrl urlFor(quint64 key) const;

  MapTileSettings settings_;
  bool configured_ = false;
  std::unique_ptr<MapNetwork> network_;
  QCache<quint64, QImage> images_;
  std::vector<quint64> waiting_;
  QSet<quint64> asked_;
  QHash<quint64, qint64> failedAt_;
  QElapsedTimer clock_;
  int inFlight_ = 0;
};

}  // namespace pelmora
