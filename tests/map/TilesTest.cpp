/*
 * Drives MapTileSource and MapView against a local HTTP server that serves a checkerboard of
 * solid-colour PNG tiles at zoom 3, one of which is unreadable. The fixture registers every tile
 * when it is built. loadedMap centres a view, lays it out and waits for the tile signals before
 * the tests read pixels back. Other cases cover the on-disk cache, falling back to a stale cached
 * copy once the server is gone, templates refused without any request, and settings read from
 * environment variables.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/map/MapTileSource.h"
#include "desktop/map/MapView.h"
#include "desktop/map/Mercator.h"
#include "tests/map/MapTestSupport.h"
#include "tests/support/LoopbackServer.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelmora::testing {
namespace {

const QSize kSize(960, 760);
constexpr int kZoom = 3;
// The 4 × 4 tiles a 960 × 760 view centred on 0°, 0° shows at zoom 3; one of them is broken.
constexpr int kFirst = 2;
constexpr int kLast = 5;
constexpr int kBrokenX = 5;
constexpr int kBrokenY = 3;

// Alternating colours, so neighbouring tiles differ and a tile drawn in the wrong place is caught.
QColor tileColor(int x, int y) { return (x + y) % 2 == 0 ? QColor(198, 228, 200) : QColor(236, 226, 198); }

// Encodes a 256 × 256 solid-colour image as PNG bytes for a response body.
std::string png(const QColor& color) {
  QImage image(256, 256, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class TilesTest : public ::testing::Test {
 protected:
  TilesTest() {
    for (int x = 0; x < (1 << kZoom); ++x) {
      for (int y = 0; y < (1 << kZoom); ++y) {
        const std::string path =
            "/tiles/" + std::to_string(kZoom) + "/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
        LoopbackResponse response;
        response.headers.set("Content-Type", "image/png");
        // An hour's max-age means a cached copy is still fresh when a second source reads it.
        response.headers.set("Cache-Control", "max-age=3600");
        // Tile 5/3 gets a body that is not an image, so its decode fails.
        response.body = x == kBrokenX && y == kBrokenY ? std::string("not a picture") : png(tileColor(x, y));
        server.respond("GET", path, response);
      }
    }
  }

  // Points the template at this fixture's server and keeps the cache inside the temporary
  // directory, so each test starts with an empty cache.
  MapTileSettings settings() const {
    return {QString::fromStdString(server.url("/tiles/{z}/{x}/{y}.png")),
            QStringLiteral("Tiles \u00a9 Loopback test server contributors"), cacheHome.filePath("map-tiles")};
  }

  // A map over the settings' tiles, centred on 0°, 0° at zoom 3, once every tile has arrived.
  std::unique_ptr<MapView> loadedMap(const std::shared_ptr<MapTileSource>& source) {
    auto map = std::make_unique<MapView>(source);
    // The spy exists before layout, so tiles that arrive early are counted.
    QSignalSpy arrived(source.get(), &MapTileSource::tileArrived);
    map->setCenterCoordinate({0, 0});
    map->setZoomLevel(kZoom);
    settle(*map, kSize);
    map->grab();
    // The 16 visible tiles less the broken one, 15, since the broken tile may never yield an
    // image.
    const int good = (kLast - kFirst + 1) * (kLast - kFirst + 1) - 1;
    EXPECT_TRUE(waitUntil([&] { return arrived.count() >= good; })) << arrived.count();
    return map;
  }

  // The middle of the part of a tile the view shows.
  QPointF tileMiddle(const MapView& map, int x, int y) const {
    const double n = 1 << kZoom;
    const QPointF a = map.pointFor(Mercator::unproject({x / n, y / n}));
    // The 1e-9 keeps the far corner inside tile x, y; for the last tile, x + 1 = 8 gives 1.0,
    // which would unproject to the western edge.
    const QPointF b = map.pointFor(Mercator::unproject({(x + 1) / n - 1e-9, (y + 1) / n - 1e-9}));
    // Edge tiles are only partly on screen, so the tile's rectangle is clipped to the view before
    // its centre is taken.
    return QRectF(a, b).intersected(QRectF(QPointF(0, 0), QSizeF(kSize))).center();
  }

  QTemporaryDir cacheHome;
  LoopbackServer server;
};

TEST_F(TilesTest, TilesFromTheServerCoverTheGraticuleAndABrokenOneLeavesItShowing) {
  const auto source = std::make_shared<MapTileSource>(settings());
  const auto map = loadedMap(source);
  const QImage image = grabImage(*map);
  saveSnapshot(image, QStringLiteral("tiles"));
  for (int x = kFirst; x <= kLast; ++x) {
    for (int y = kFirst; y <= kLast; ++y) {
      const QColor seen = pixel(image, tileMiddle(*map, x, y));
      if (x == kBrokenX && y == kBrokenY) {
        // Where the tile can't be decoded, the map's own background colour from Tamsel::alt()
        // shows instead.
        EXPECT_TRUE(sameColor(seen, Tamsel::alt())) << seen.name().toStdString();
      } else {
        EXPECT_TRUE(sameColor(seen, tileColor(x, y))) << x << "/" << y << " " << seen.name().toStdString();
      }
    }
  }
  // The tile owner's credit sits on a light plate at the bottom right.
  EXPECT_FALSE(sameColor(pixel(image, {kSize.width() - 3.0, kSize.height() - 3.0}), tileColor(kLast, kLast)));
}

TEST_F(TilesTest, TilesComeBackFromTheDiskCacheWithoutAskingTheServer) {
  {
    const auto source = std::make_shared<MapTileSource>(settings());
    loadedMap(source);
  }
  // Counted after the first source is gone, so the second load's requests can be compared with it.
  const std::size_t asked = server.requests().size();
  EXPECT_FALSE(QDir(cacheHome.filePath("map-tiles")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));

  const auto fresh = std::make_shared<MapTileSource>(settings());
  const auto map = loadedMap(fresh);
  EXPECT_EQ(server.requests().size(), asked);
  EXPECT_EQ(asked, 16u);  // the 16 tiles in view, each asked for once
  const QImage image = grabImage(*map);
  EXPECT_TRUE(sameColor(pixel(image, tileMiddle(*map, kFirst, kFirst)), tileColor(kFirst, kFirst)));
}

TEST_F(TilesTest, OfflineAStaleCopyStandsInForTheTile) {
  QString url;
  {
    LoopbackServer shortLived;
    LoopbackResponse response;
    // An Expires date in the past makes the stored copy stale from the start.
    response.headers.set("Expires", "Thu, 01 Jan 2015 00:00:00 GMT");
    response.body = png(tileColor(0, 0));
    shortLived.respond("GET", "/0/0/0.png", response);
    url = QString::fromStdString(shortLived.url("/{z}/{x}/{y}.png"));
    MapTileSource source({url, {}, cacheHome.filePath("offline")});
    QSignalSpy arrived(&source, &MapTileSource::tileArrived);
    source.tile(0, 0, 0);
    // The first source fetches and stores the tile; the server is destroyed when this block ends.
    ASSERT_TRUE(waitUntil([&] { return arrived.count() == 1; }));
  }
  // The server is gone and the copy is out of date: it is still better than no tile.
  MapTileSource source({url, {}, cacheHome.filePath("offline")});
  QSignalSpy arrived(&source, &MapTileSource::tileArrived);
  // The first call has nothing in memory and returns null; the image comes later, through
  // tileArrived.
  EXPECT_EQ(source.tile(0, 0, 0), nullptr);
  ASSERT_TRUE(waitUntil([&] { return arrived.count() == 1; }));
  const QImage* tile = source.tile(0, 0, 0);
  ASSERT_NE(tile, nullptr);
  EXPECT_TRUE(sameColor(tile->pixelColor(128, 128), tileColor(0, 0)));
}

TEST_F(TilesTest, WithoutAUsableTemplateTheMapDrawsItsOwnBackground) {
  // An empty template, a non-HTTP scheme and a URL without placeholders are each refused.
  for (const QString& url : {QString(), QStringLiteral("file:///etc/{z}/{x}/{y}.png"),
                             QString::fromStdString(server.url("/tiles/static.png"))}) {
    MapTileSource source({url, QStringLiteral("Someone"), cacheHome.filePath("unused")});
    EXPECT_FALSE(source.isConfigured()) << url.toStdString();
    EXPECT_EQ(source.tile(0, 0, 0), nullptr);
  }
  // None of the refused sources sent a request.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(TilesTest, SettingsComeFromTheEnvironmentAndCacheUnderTheXdgCacheFolder) {
  qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());
  // Padded with spaces to check that they are trimmed.
  qputenv("PELMORA_MAP_TILE_URL", " http://127.0.0.1:1/{z}/{x}/{y}.png ");
  qputenv("PELMORA_MAP_ATTRIBUTION", "Map data: someone");
  const MapTileSettings read = MapTileSettings::fromEnvironment();
  // The variables are cleared before the checks, so a failing expectation can't leave them set for
  // later tests.
  qunsetenv("PELMORA_MAP_TILE_URL");
  qunsetenv("PELMORA_MAP_ATTRIBUTION");
  qunsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(read.urlTemplate, QStringLiteral("http://127.0.0.1:1/{z}/{x}/{y}.png"));
  EXPECT_EQ(read.attribution, QStringLiteral("Map data: someone"));
  EXPECT_TRUE(read.cacheDirectory.startsWith(cacheHome.path())) << read.cacheDirectory.toStdString();
  EXPECT_TRUE(read.isUsable());
}

}  // namespace
}  // namespace pelmora::testing
