#include "tests/kit/KitTestSupport.h"

#include <QDir>
#include <QSaveFile>

namespace pelmora::testing {

namespace {

bool writePng(const QImage& image, const QString& fileName) {
  if (!QDir().mkpath(QStringLiteral(PELMORA_GALLERY_DIR))) {
    return false;
  }
  QSaveFile file(QDir(QStringLiteral(PELMORA_GALLERY_DIR)).filePath(fileName));
  return file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") && file.commit();
}

}  // namespace

bool saveGallery(QWidget& sheet, const QString& group, const QColor& background) {
  if (auto* focus = sheet.findChild<QWidget*>(QStringLiteral("gallery.focus"))) {
    QApplication::setActiveWindow(&sheet);
    focus->setFocus(Qt::TabFocusReason);
    // As if the Tab key had brought it there, which is when the ring shows.
    sheet.setAttribute(Qt::WA_KeyboardFocusChange);
    QApplication::processEvents();
  }
  const QImage plain = renderAtRatio(sheet, 1, background);
  const QImage sharp = renderAtRatio(sheet, 2, background);
  return !plain.isNull() && !sharp.isNull() && writePng(plain, QStringLiteral("kit-%1.png").arg(group)) &&
         writePng(sharp, QStringLiteral("kit-%1@2x.png").arg(group));
}

}  // namespace pelmora::testing
