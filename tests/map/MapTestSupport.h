#pragma once

#include "desktop/map/GeoCoordinate.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/Poll.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>

namespace pelmora::testing {

// Shares the kit tests' helpers (settle, sameColor, over, the mouse events); adds what maps need.

// What the shown widget draws now.
inline QImage grabImage(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

inline QColor pixel(const QImage& image, QPointF at) {
  return image.pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
}

// Runs the event loop until `done` holds or twenty seconds pass (wide, for a busy sanitised build;
// it only delays a failure).
inline bool waitUntil(const std::function<bool()>& done, int milliseconds = 20000) {
  return Poll(std::chrono::milliseconds(milliseconds))
      .pause([] { QApplication::processEvents(QEventLoop::AllEvents, 20); })
      .until(done);
}

// Writes map-<name>.png beside the test binary, to be looked at.
inline void saveSnapshot(const QImage& image, const QString& name) {
  QSaveFile file(QStringLiteral(PELMORA_MAP_PNG_DIR "/map-%1.png").arg(name));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_TRUE(image.save(&file, "PNG"));
  ASSERT_TRUE(file.commit());
}

// Great-circle distance in metres on the sphere the projection uses.
inline double groundDistance(const GeoCoordinate& a, const GeoCoordinate& b) {
  constexpr double kRadius = 6378137.0;
  const double rad = std::numbers::pi / 180;
  const double dLat = (b.latitude - a.latitude) * rad;
  const double dLon = (b.longitude - a.longitude) * rad;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(a.latitude * rad) * std::cos(b.latitude * rad) * std::sin(dLon / 2) * std::sin(dLon / 2);
  return 2 * kRadius * std::asin(std::sqrt(h));
}

}  // namespace pelmora::testing
