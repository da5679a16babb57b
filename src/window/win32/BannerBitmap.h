// BannerBitmap: the banner picture drawn at the size the window needs at its
// DPI, from the ready bitmaps built into the program (BITMAP resources
// "BANNER_<width>X<height>" and, for dense screens, the same name with
// "_2X", twice the size; src/app/win32/Resources.cmake makes them from the
// PNG pictures). No image decoder starts: a bitmap of the size wanted is
// used as it is, any other size is scaled by GDI's halftone stretch from the
// dense picture (or the designed one where the window is not larger).
#pragma once

#include <windows.h>

// width x height: the picture as designed (455 x 65); target: pixels at the
// window's DPI. nullptr when the program has no such picture. The caller
// deletes the bitmap.
HBITMAP createBannerBitmap(HINSTANCE instance, int width, int height, SIZE target);
