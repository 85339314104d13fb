/*
 * Turns a start-up rectangle from logical into physical pixels with one factor derived from the
 * DPI.
 */
#include "host/window_geometry.h"

namespace merova {

double scaleFactorForDpi(unsigned dpi) {
    return dpi / 96.0;
}

PixelRect scaledWindowRect(unsigned dpi, int originX, int originY, int width, int height) {
    const double scale = scaleFactorForDpi(dpi);
    // At 144 DPI the factor is 1.5, so a width of 1281 gives 1921.5 and becomes 1921.
    return {static_cast<int>(originX * scale), static_cast<int>(originY * scale),
            static_cast<int>(width * scale), static_cast<int>(height * scale)};
}

} // namespace merova
