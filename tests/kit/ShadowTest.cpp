/*
 * Tests TamselShadow, which paints a blurred shadow under a rounded rectangle, and TamselCard,
 * which shows one. canvas gives a white image at a chosen pixel ratio, so shadow pixels show up as
 * darker lightness. The cache test counts blurred images built; three rectangle sizes of one look
 * at ratio 1 build a single image, and ratio 2 builds another. The falloff test samples lightness
 * across and along the edges, and the card test follows the shadow view through hide, resize,
 * reparenting and deletion.
 */
#include "desktop/kit/Tamsel.h"
#include "desktop/kit/TamselButton.h"
#include "desktop/kit/TamselCard.h"
#include "desktop/kit/TamselShadow.h"
#include "tests/kit/KitTestSupport.h"

#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace pelmora {
namespace {

// The backing pixels are `size` × dpr while painting stays in logical units, so samples must scale
// coordinates by dpr, as `at` does.
QImage canvas(QSize size, qreal dpr) {
  QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  image.fill(TamselShade::white());
  return image;
}

TEST(TamselShadowTest, BlursEachLookOncePerPixelRatioWhateverTheSize) {
  // The cache is cleared and counts are taken relative to `before`, so shadows painted by earlier
  // tests don't count.
  TamselShadow::clearCache();
  const int before = TamselShadow::imagesBuilt();
  const QColor colour = TamselShade::withAlpha(TamselShade::black(), 0.3);
  for (QSize size : {QSize(120, 40), QSize(600, 40), QSize(60, 300)}) {
    QImage image = canvas(size + QSize(40, 40), 1);
    QPainter painter(&image);
    TamselShadow::paint(painter, QRectF(QPointF(20, 20), size), 6, colour, 6, QPointF(0, 2));
  }
  EXPECT_EQ(TamselShadow::imagesBuilt() - before, 1);
  QImage sharp = canvas(QSize(160, 80), 2);
  QPainter painter(&sharp);
  TamselShadow::paint(painter, QRectF(20, 20, 120, 40), 6, colour, 6, QPointF(0, 2));
  EXPECT_EQ(TamselShadow::imagesBuilt() - before, 2);
  EXPECT_EQ(TamselShadow::cachedLooks(), 2);
}

TEST(TamselShadowTest, FallsOffSmoothlyAndEvenlyAlongTheEdges) {
  for (qreal dpr : {1.0, 2.0}) {
    QImage image = canvas(QSize(300, 120), dpr);
    {
      QPainter painter(&image);
      TamselShadow::paint(painter, QRectF(30, 30, 240, 60), 6, TamselShade::black(), 6, QPointF(0, 0));
    }
    auto at = [&](qreal x, qreal y) {
      // Converts a logical point to the pixel that covers it at this ratio before reading its
      // lightness.
      return image.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr)).lightness();
    };
    SCOPED_TRACE(dpr);
    EXPECT_LT(at(150, 60), 5);            // under the shape
    EXPECT_GT(at(150, 20), at(150, 25));  // darker towards the shape
    EXPECT_GT(at(150, 25), at(150, 60));
    EXPECT_GT(at(150, 2), 250);               // gone beyond its reach
    EXPECT_NEAR(at(60, 26), at(240, 26), 2);  // the stretched edge is flat
    EXPECT_NEAR(at(150, 26), at(60, 26), 2);
    EXPECT_NEAR(at(26, 60), at(273.5, 60), 2);  // and symmetric (both 3.5 px out)
  }
}

TEST(TamselShadowTest, CardCarriesNoGraphicsEffectAndItsShadowFollowsIt) {
  QWidget host;
  auto* column = new QVBoxLayout(&host);
  column->setContentsMargins(30, 30, 30, 30);
  auto* content = new QWidget;
  content->setFixedSize(100, 40);
  auto* card = new TamselCard(10, content);
  column->addWidget(card);
  testing::settle(host, QSize(200, 200));
  // The card carries no QGraphicsEffect; its shadow is a separate view that must cover the card
  // and reach lower, offset downwards, while letting mouse events pass through.
  EXPECT_EQ(card->graphicsEffect(), nullptr);
  QWidget* shadow = card->shadowView();
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->isVisible());
  EXPECT_TRUE(shadow->geometry().contains(card->geometry()));
  EXPECT_GT(shadow->geometry().bottom(), card->geometry().bottom());
  EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));

  card->hide();
  EXPECT_FALSE(shadow->isVisible());
  card->show();
  EXPECT_TRUE(shadow->isVisible());
  host.resize(300, 200);
  QApplication::processEvents();
  EXPECT_TRUE(shadow->geometry().contains(card->geometry()));

  QWidget other;
  card->setParent(&other);
  // After reparenting, the shadow moves to the card's new parent, and deleting the card deletes
  // the shadow too.
  EXPECT_EQ(shadow->parentWidget(), &other);
  QPointer<QWidget> watched = shadow;
  delete card;
  EXPECT_TRUE(watched.isNull());
}

}  // namespace
}  // namespace pelmora
