#include "desktop/kit/TamselShadow.h"

#include "desktop/kit/TamselPaint.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace pelmora {

namespace {

struct Key {
    int radiusQuarters;
    int blurQuarters;
    QRgb color;
    int dprPercent;

    friend bool operator<(const Key& a, const Key& b)
    {
        return std::tie(a.radiusQuarters, a.blurQuarters, a.color, a.dprPercent) <
               std::tie(b.radiusQuarters, b.blurQuarters, b.color, b.dprPercent);
    }
};

struct NineSlice {
    QImage image;      // device pixels, device pixel ratio set
    int cornerPixels;  // device pixels of each corner slice
    int middlePixels;  // device pixels of the stretched middle
    qreal corner;      // logical size of each corner slice
};

// A few looks exist (the button variants and the card): the cache never needs evicting.
std::map<Key, NineSlice>& cache()
{
    static std::map<Key, NineSlice> looks;
    return looks;
}

int built = 0;

// One box-blur pass of the given radius along rows (or columns) of an 8-bit alpha plane, with a
// running sum so the cost does not grow with the radius. Pixels outside the plane count as 0.
void boxPass(std::vector<int>& plane, int width, int height, int radius, bool alongRows)
{
    if (radius <= 0) {
        return;
    }
    const int lines = alongRows ? height : width;
    const int length = alongRows ? width : height;
    const int stride = alongRows ? 1 : width;
    const int span = 2 * radius + 1;
    std::vector<int> line(static_cast<size_t>(length));
    for (int l = 0; l < lines; ++l) {
        const int base = alongRows ? l * width : l;
        for (int i = 0; i < length; ++i) {
            line[static_cast<size_t>(i)] = plane[static_cast<size_t>(base + i * stride)];
        }
        int sum = 0;
        for (int k = 0; k <= std::min(radius, length - 1); ++k) {
            sum += line[static_cast<size_t>(k)];
        }
        for (int i = 0; i < length; ++i) {
            plane[static_cast<size_t>(base + i * stride)] = (sum + span / 2) / span;
            const int enter = i + radius + 1;
            const int leave = i - radius;
            if (enter < length) {
                sum += line[static_cast<size_t>(enter)];
            }
            if (leave >= 0) {
                sum -= line[static_cast<size_t>(leave)];
            }
        }
    }
}

// Three box passes each way approximate a Gaussian of deviation sigma.
void gaussianAlpha(QImage& alpha, qreal sigma)
{
    const int width = alpha.width();
    const int height = alpha.height();
    std::vector<int> plane(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const uchar* row = alpha.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            plane[static_cast<size_t>(y * width + x)] = row[x];
        }
    }
    const int radius = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(plane, width, height, radius, true);
        boxPass(plane, width, height, radius, false);
    }
    for (int y = 0; y < height; ++y) {
        uchar* row = alpha.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x] = static_cast<uchar>(std::clamp(plane[static_cast<size_t>(y * width + x)], 0, 255));
        }
    }
}

NineSlice build(qreal radius, qreal blur, const QColor& color, qreal dpr)
{
    ++built;
    const int reach = TamselShadow::reach(blur);
    // The corner slice covers the blur outside the shape, the rounded corner, and the blur inside
    // it: only then are the edges and the middle flat, and can be stretched.
    const qreal corner = 2 * reach + std::ceil(radius) + 1;
    const int cornerPixels = static_cast<int>(std::ceil(corner * dpr));
    const int middlePixels = std::max(1, static_cast<int>(std::lround(dpr)));
    const int side = 2 * cornerPixels + middlePixels;

    QImage alpha(side, side, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        const qreal logicalSide = side / dpr;
        const QRectF shape(reach, reach, logicalSide - 2 * reach, logicalSide - 2 * reach);
        p.fillPath(TamselPaint::roundedRect(shape, radius), Qt::black);
    }
    gaussianAlpha(alpha, blur / 2 * dpr);

    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    {
        QPainter p(&image);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(0, 0, alpha);
    }
    image.setDevicePixelRatio(dpr);
    return {image, cornerPixels, middlePixels, cornerPixels / dpr};
}

const NineSlice& lookFor(qreal radius, qreal blur, const QColor& color, qreal dpr)
{
    const Key key{static_cast<int>(std::lround(radius * 4)), static_cast<int>(std::lround(blur * 4)), color.rgba(),
                  static_cast<int>(std::lround(dpr * 100))};
    auto& looks = cache();
    auto found = looks.find(key);
    if (found == looks.end()) {
        found = looks.emplace(key, build(radius, blur, color, dpr)).first;
    }
    return found->second;
}

} // namespace

int TamselShadow::reach(qreal blur)
{
    // Three deviations of the Gaussian: what lies beyond is below one step of alpha.
    return static_cast<int>(std::ceil(blur * 1.5));
}

void TamselShadow::paint(QPainter& painter, const QRectF& shape, qreal radius, const QColor& color, qreal blur,
                         QPointF offset)
{
    if (shape.isEmpty() || color.alpha() == 0) {
        return;
    }
    const qreal deviceRatio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const NineSlice& look = lookFor(radius, blur, color, deviceRatio);
    const int r = reach(blur);
    const QRectF target = shape.translated(offset).adjusted(-r, -r, r, r);

    painter.save();
    // The slices are flat along their stretch: nearest sampling is exact and leaves no seams.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // A shadow smaller than two corners takes the outer part of each corner.
    const qreal cx = std::min(look.corner, target.width() / 2);
    const qreal cy = std::min(look.corner, target.height() / 2);
    const qreal xs[4] = {target.left(), target.left() + cx, target.right() - cx, target.right()};
    const qreal ys[4] = {target.top(), target.top() + cy, target.bottom() - cy, target.bottom()};
    const qreal side = look.image.width();
    const qreal dpr = look.image.devicePixelRatio();
    const qreal cp = look.cornerPixels;
    const qreal sx[4] = {0, cx * dpr, side - cx * dpr, side};
    const qreal sy[4] = {0, cy * dpr, side - cy * dpr, side};
    const qreal mx[4] = {0, cp, cp + look.middlePixels, side};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF to(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1]));
            if (to.width() <= 0 || to.height() <= 0) {
                continue;
            }
            // The middle slices come from the flat strip; the corners from the image's corners.
            const qreal left = col == 1 ? mx[1] : sx[col];
            const qreal right = col == 1 ? mx[2] : sx[col + 1];
            const qreal top = row == 1 ? mx[1] : sy[row];
            const qreal bottom = row == 1 ? mx[2] : sy[row + 1];
            painter.drawImage(to, look.image, QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
    }
    painter.restore();
}

int TamselShadow::cachedLooks()
{
    return static_cast<int>(cache().size());
}

int TamselShadow::imagesBuilt()
{
    return built;
}

void TamselShadow::clearCache()
{
    cache().clear();
}

} // namespace pelmora
