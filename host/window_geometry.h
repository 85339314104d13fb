#pragma once

// Window placement at start-up: logical pixels scaled by the DPI of the monitor nearest the origin.
namespace merova {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

double scaleFactorForDpi(unsigned dpi);

// Each product is truncated toward zero, as the native window creation expects integers.
PixelRect scaledWindowRect(unsigned dpi, int originX, int originY, int width, int height);

} // namespace merova
