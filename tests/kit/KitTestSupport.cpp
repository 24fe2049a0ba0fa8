#include "tests/kit/KitTestSupport.h"

#include <QDir>
#include <QSaveFile>

#include <gtest/gtest.h>

#include <string>

namespace pelmora::testing {

namespace {

bool writePng(const QImage& image, const QString& fileName) {
  if (!QDir().mkpath(QStringLiteral(PELMORA_GALLERY_DIR))) {
    return false;
  }
  QSaveFile file(QDir(QStringLiteral(PELMORA_GALLERY_DIR)).filePath(fileName));
  return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

// The share of the picture's pixels that are not the background: a sheet of nothing but background
// means its controls drew nothing.
double drawnShare(const QImage& image, const QColor& background) {
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  qint64 drawn = 0;
  const QRgb plain = background.rgba();
  auto near = [](int a, int b) { return std::abs(a - b) <= 2; };
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x) {
      const QRgb p = line[x];
      const bool same = near(qRed(p), qRed(plain)) && near(qGreen(p), qGreen(plain)) && near(qBlue(p), qBlue(plain));
      drawn += same ? 0 : 1;
    }
  }
  const qint64 all = static_cast<qint64>(pixels.width()) * pixels.height();
  return all == 0 ? 0 : static_cast<double>(drawn) / static_cast<double>(all);
}

std::string describe(const QWidget& view) {
  return std::string(view.metaObject()->className()) + " '" + view.objectName().toStdString() + "'";
}

}  // namespace

void saveGallery(QWidget& sheet, const QString& group, const QColor& background) {
  SCOPED_TRACE(group.toStdString());
  QWidget* focus = sheet.findChild<QWidget*>(QStringLiteral("gallery.focus"));
  if (focus != nullptr) {
    QApplication::setActiveWindow(&sheet);
    focus->setFocus(Qt::TabFocusReason);
    // As if the Tab key had brought it there, which is when the ring shows.
    sheet.setAttribute(Qt::WA_KeyboardFocusChange);
    QApplication::processEvents();
    QWidget* holder = QApplication::focusWidget();
    EXPECT_TRUE(holder != nullptr && (holder == focus || focus->isAncestorOf(holder) || holder->focusProxy() == focus))
        << "the focused control has the keyboard";
  }
  const QImage plain = renderAtRatio(sheet, 1, background);
  const QImage sharp = renderAtRatio(sheet, 2, background);
  EXPECT_EQ(plain.size(), sheet.size());
  EXPECT_EQ(sharp.size(), sheet.size() * 2);
  EXPECT_GT(drawnShare(plain, background), 0.02) << "the sheet is not blank";
  EXPECT_GT(drawnShare(sharp, background), 0.02);
  // Each view of the sheet draws where it lies, at both ratios: one that stopped painting leaves
  // its own place blank, however much the others draw.
  for (const QWidget* view : sheet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!view->isVisible() || view->rect().isEmpty()) continue;
    const QRect place = view->geometry();
    const QRect sharpPlace(place.topLeft() * 2, place.size() * 2);
    EXPECT_GT(drawnShare(plain.copy(place), background), 0.0) << "nothing drawn by " << describe(*view);
    EXPECT_GT(drawnShare(sharp.copy(sharpPlace), background), 0.0) << "nothing drawn at 2x by " << describe(*view);
  }
  if (focus != nullptr) {
    // The ring is what focus adds: the same control without the keyboard looks otherwise. A bar
    // draws it a little outside the control.
    const QRect place =
        QRect(focus->mapTo(&sheet, QPoint(0, 0)), focus->size()).adjusted(-6, -6, 6, 6).intersected(sheet.rect());
    QApplication::focusWidget()->clearFocus();
    QApplication::processEvents();
    const QImage unfocused = renderAtRatio(sheet, 1, background);
    EXPECT_NE(plain.copy(place), unfocused.copy(place)) << "the focused " << describe(*focus) << " shows its ring";
  }
  EXPECT_TRUE(writePng(plain, QStringLiteral("kit-%1.png").arg(group)));
  EXPECT_TRUE(writePng(sharp, QStringLiteral("kit-%1@2x.png").arg(group)));
}

}  // namespace pelmora::testing
