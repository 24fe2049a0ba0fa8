#pragma once

#include <QImage>

namespace pelmora {

// The assistant's portrait on the home screen: the application's own drawing, painted in code at
// the given side and pixel ratio (a round face with a headset over a soft backdrop).
QImage reradiPortrait(int side, qreal devicePixelRatio);

}  // namespace pelmora
