/*
 * Fetches raster tiles on demand and keeps them decoded in a memory cache. tile() answers from the
 * cache, or queues the key and calls dispatch, which sends the newest waiting keys while fewer
 * than six are in flight. finished takes each answer: it retries from the disk cache when offline,
 * decodes the body, then caches the image or records the failure time. It emits tileArrived and
 * dispatches again. asked_ holds every key that is waiting or in flight, so no tile is requested
 * twice at once.
 */
#include "desktop/map/MapTileSource.h"

#include "desktop/map/MapNetworkModule.h"

#include <QBuffer>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace pelmora {

namespace {

constexpr int kMaxInFlight = 6;
// Tiles asked for long ago are forgotten when the map has moved on: the newest wait first.
constexpr std::size_t kMaxWaiting = 128;
constexpr qint64 kRetryAfterMs = 30'000;
constexpr int kTransferTimeoutMs = 15'000;
// Cache cost is counted in KiB, so this is 64 MiB. A 256 by 256 premultiplied tile costs 256, so
// about 256 such tiles fit.
constexpr qint64 kMemoryKiB = 64 * 1024;
constexpr qint64 kDiskBytes = 100LL * 1024 * 1024;

// Six bits of zoom sit above 29 bits each for x and y. Zoom up to 19 fits, and x and y below 2^19
// stay well inside their fields.
quint64 keyOf(int z, int x, int y) { return (quint64(z) << 58) | (quint64(x) << 29) | quint64(y); }

int zOf(quint64 key) { return int(key >> 58); }
int xOf(quint64 key) { return int((key >> 29) & 0x1fffffff); }
int yOf(quint64 key) { return int(key & 0x1fffffff); }

QImage decode(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  // An empty or unrecognised body gives an invalid size, so it fails like a bad image.
  const QSize size = reader.size();
  // A small file can unpack into a huge picture: look at the header before decoding.
  if (!size.isValid() || size.width() > MapTileSource::kMaxTileSide || size.height() > MapTileSource::kMaxTileSide) {
    return {};
  }
  QImage image = reader.read();
  if (image.isNull()) {
    return {};
  }
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

MapTileSettings MapTileSettings::fromEnvironment() {
  MapTileSettings settings;
  settings.urlTemplate = qEnvironmentVariable("PELMORA_MAP_TILE_URL").trimmed();
  settings.attribution = qEnvironmentVariable("PELMORA_MAP_ATTRIBUTION").trimmed();
  settings.cacheDirectory =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles");
  return settings;
}

bool MapTileSettings::isUsable() const {
  const QUrl url(urlTemplate);
  const QString scheme = url.scheme().toLower();
  return (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty() &&
         urlTemplate.contains(QStringLiteral("{z}")) && urlTemplate.contains(QStringLiteral("{x}")) &&
         urlTemplate.contains(QStringLiteral("{y}"));
}

// configured_ is declared after settings_, so it is initialised after it and isUsable reads the
// moved settings.
MapTileSource::MapTileSource(MapTileSettings settings, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), configured_(settings_.isUsable()) {
  images_.setMaxCost(kMemoryKiB);
  clock_.start();
  if (!configured_) {
    // An empty template switches tiles off without a warning.
    if (!settings_.urlTemplate.isEmpty()) {
      qWarning(
          "map: the tile address is not an http or https template with {z}, {x} and {y}; "
          "drawing the plain background");
    }
    return;
  }
  network_ = openMapNetwork(settings_.cacheDirectory, kDiskBytes, this);
  // A network module that cannot be opened also leaves the source unconfigured.
  configured_ = network_ != nullptr;
}

MapTileSource::~MapTileSource() = default;

std::shared_ptr<MapTileSource> MapTileSource::shared() { return shared(MapTileSettings::fromEnvironment()); }

std::shared_ptr<MapTileSource> MapTileSource::shared(const MapTileSettings& settings) {
  // Held weakly, so the source dies with the last map that holds it. Other settings make a new
  // source, while holders of the old one keep theirs.
  static std::weak_ptr<MapTileSource> current;
  if (auto source = current.lock(); source && source->settings_ == settings) {
    return source;
  }
  auto source = std::make_shared<MapTileSource>(settings);
  current = source;
  return source;
}

const QImage* MapTileSource::tile(int z, int x, int y) {
  if (!configured_) {
    return nullptr;
  }
  const quint64 key = keyOf(z, x, y);
  if (const QImage* image = images_.object(key)) {
    return image;
  }
  // Already waiting or in flight: its tileArrived will bring it.
  if (asked_.contains(key)) {
    return nullptr;
  }
  if (auto failed = failedAt_.constFind(key); failed != failedAt_.constEnd()) {
    // A failed tile is asked for again only after 30 seconds.
    if (clock_.elapsed() - failed.value() < kRetryAfterMs) {
      return nullptr;
    }
    failedAt_.erase(failed);
  }
  asked_.insert(key);
  waiting_.push_back(key);
  // Beyond 128 waiting, the oldest key is dropped and unmarked, so a later call can ask for it
  // again.
  if (waiting_.size() > kMaxWaiting) {
    asked_.remove(waiting_.front());
    waiting_.erase(waiting_.begin());
  }
  dispatch();
  return nullptr;
}

void MapTileSource::dispatch() {
  while (inFlight_ < kMaxInFlight && !waiting_.empty()) {
    // Taken from the back, so the most recently asked tile goes first.
    const quint64 key = waiting_.back();
    waiting_.pop_back();
    send(key, false);
  }
}

QUrl MapTileSource::urlFor(quint64 key) const {
  QString text = settings_.urlTemplate;
  text.replace(QStringLiteral("{z}"), QString::number(zOf(key)));
  text.replace(QStringLiteral("{x}"), QString::number(xOf(key)));
  text.replace(QStringLiteral("{y}"), QString::number(yOf(key)));
  return QUrl(text);
}

void MapTileSource::send(quint64 key, bool cacheOnly) {
  MapRequest request;
  request.url = urlFor(key);
  request.userAgent = "Pelmora map";
  request.storedCopyOnly = cacheOnly;
  request.timeoutMs = kTransferTimeoutMs;
  request.maxBytes = kMaxTileBytes;
  // Counted before get, because done runs only after get returns, and finished decrements it.
  ++inFlight_;
  // The network goes with this source and its answers with it.
  network_->get(request, [this, key, cacheOnly](const MapAnswer& answer) { finished(answer, key, cacheOnly); });
}

void MapTileSource::finished(const MapAnswer& answer, quint64 key, bool cacheOnly) {
  --inFlight_;
  const bool unreachable = answer.outcome == MapAnswer::Outcome::Unreachable;
  const QByteArray& bytes = answer.body;
  // asked_ stays set for the cache-only retry; that retry's answer, whatever it is, ends the
  // request.
  if (unreachable && !cacheOnly && network_->keepsCopies()) {
    // Offline: any stored copy, however old, is better than no tile.
    send(key, true);
    return;
  }
  asked_.remove(key);
  // TooLarge and non-200 answers carry an empty body, so they fail decoding and wait out the retry
  // pause.
  QImage image = decode(bytes);
  if (image.isNull()) {
    failedAt_.insert(key, clock_.elapsed());
  } else {
    // At least 1, so a tiny image still counts against the limit.
    const qint64 cost = std::max<qint64>(1, image.sizeInBytes() / 1024);
    images_.insert(key, new QImage(std::move(image)), cost);
    emit tileArrived();
  }
  dispatch();
}

}  // namespace pelmora
