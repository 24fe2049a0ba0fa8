#include "desktop/kit/Tamsel.h"
#include "desktop/map/MapTileSource.h"
#include "desktop/map/MapView.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

// Every allocation in the process is counted, so a benchmark can say how many a frame makes.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) {
    return p;
  }
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace pelmora {
namespace {

const QSize kWindow(960, 760);
constexpr int kMembers = 200;
constexpr int kPlaces = 200;

// A household spread over a city: 200 members with initials and 200 places with a pin and a
// circle each, all inside one view.
void fillHousehold(MapView& map) {
  std::vector<MapMarker> markers;
  std::vector<MapCircle> circles;
  for (int i = 0; i < kMembers; ++i) {
    const GeoCoordinate at{48.80 + 0.1 * std::fmod(i * 0.618, 1.0), 2.25 + 0.2 * std::fmod(i * 0.414, 1.0)};
    const QString initial = QString(QChar(u'A' + i % 26));
    markers.push_back({at, initial, {}, Tamsel::avatarBot(), QStringLiteral("Member"), {}});
  }
  for (int i = 0; i < kPlaces; ++i) {
    const GeoCoordinate at{48.80 + 0.1 * std::fmod(i * 0.732, 1.0), 2.25 + 0.2 * std::fmod(i * 0.271, 1.0)};
    markers.push_back({at, {}, QStringLiteral("mappin"), Tamsel::link(), QStringLiteral("Place"), {}});
    circles.push_back({at, 100.0 + 100 * (i % 3), TamselShade::withAlpha(Tamsel::link(), 0.12),
                       TamselShade::withAlpha(Tamsel::link(), 0.5), 1.5});
  }
  map.setMarkers(markers);
  map.setCircles(circles);
}

std::unique_ptr<MapView> householdMap() {
  auto map = std::make_unique<MapView>(std::make_shared<MapTileSource>(MapTileSettings{}));
  map->resize(kWindow);
  map->show();
  QApplication::processEvents();
  fillHousehold(*map);
  map->showAnnotations();
  return map;
}

// A full repaint of the window as the screen would get it.
void BM_RepaintHousehold(benchmark::State& state) {
  const auto map = householdMap();
  QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    map->render(&frame);
    benchmark::DoNotOptimize(frame.constBits());
  }
}
BENCHMARK(BM_RepaintHousehold)->Unit(benchmark::kMillisecond);

// Panning: each frame moves the centre a few pixels and draws the map again on the same painter.
// The counter says how many allocations a frame makes once the first frames are drawn.
void BM_PanFrame(benchmark::State& state) {
  const auto map = householdMap();
  QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&frame);
  const GeoCoordinate start = map->centerCoordinate();
  int step = 0;
  auto panOnce = [&] {
    const double dx = 0.0004 * ((step++ % 40) - 20);
    map->setCenterCoordinate({start.latitude + dx / 2, start.longitude + dx});
    map->drawMap(painter);
  };
  for (int i = 0; i < 50; ++i) {
    panOnce();
  }
  const long long before = allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    panOnce();
    ++frames;
  }
  state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(std::max(1LL, frames));
}
BENCHMARK(BM_PanFrame)->Unit(benchmark::kMillisecond);

// Zooming: every frame is at a new zoom, so each circle is drawn afresh at its new size.
void BM_ZoomFrame(benchmark::State& state) {
  const auto map = householdMap();
  QImage frame(kWindow, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&frame);
  const double zoom = map->zoomLevel();
  int step = 0;
  for (auto _ : state) {
    map->setZoomLevel(zoom + 0.001 * (step++ % 1000));
    map->drawMap(painter);
  }
}
BENCHMARK(BM_ZoomFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelmora
