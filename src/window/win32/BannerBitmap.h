// BannerBitmap: the banner picture drawn at the size the window needs at its
// DPI, from the PNG pictures built into the program as RCDATA resources
// named "BANNER_<width>X<height>" and, for dense screens, the same name with
// "_2X" (twice the size). The caller deletes the bitmap.
#pragma once

#include <windows.h>

// width x height: the picture as designed (455 x 65); target: pixels at the
// window's DPI. nullptr when the program has no such picture.
HBITMAP createBannerBitmap(HINSTANCE instance, int width, int height, SIZE target);

// GDI+ for the program's banner pictures, while it lives.
class BannerPainter {
public:
    BannerPainter();
    ~BannerPainter();
    BannerPainter(const BannerPainter&) = delete;
    BannerPainter& operator=(const BannerPainter&) = delete;

private:
    ULONG_PTR token_ = 0;
};
