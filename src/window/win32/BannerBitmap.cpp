/*
 * Builds the banner bitmap for a pixel size from the program's bitmap resources.
 * createBannerBitmap picks the resource, returns it unchanged when its size already matches, and
 * otherwise hands it to scaled(), which draws it into a new screen-compatible bitmap; the caller
 * owns whatever comes back.
 */
#include "BannerBitmap.h"

#include "OwnedHandles.h"

#include <string>

namespace {

HBITMAP loadBitmap(HINSTANCE instance, const std::wstring& name)
{
    return static_cast<HBITMAP>(LoadImageW(instance, name.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

SIZE sizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

// picture scaled to target, in a new bitmap; nullptr when GDI refuses.
HBITMAP scaled(HBITMAP picture, SIZE target)
{
    const SIZE size = sizeOf(picture);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    // The new bitmap is made compatible with the screen, not with a memory DC, whose default
    // bitmap is monochrome.
    HBITMAP result = CreateCompatibleBitmap(screen, target.cx, target.cy);
    ReleaseDC(nullptr, screen);
    if (from && to && result) {
        HGDIOBJ oldFrom = SelectObject(from, picture);
        HGDIOBJ oldTo = SelectObject(to, result);
        // HALFTONE averages source pixels when the size changes, and the brush origin must be set
        // again after choosing it.
        SetStretchBltMode(to, HALFTONE);
        SetBrushOrgEx(to, 0, 0, nullptr);
        const bool drawn = StretchBlt(to, 0, 0, target.cx, target.cy, from, 0, 0, size.cx, size.cy, SRCCOPY);
        // Both bitmaps leave their DCs before the DCs are deleted, so the picture and the result
        // stay usable.
        SelectObject(from, oldFrom);
        SelectObject(to, oldTo);
        if (!drawn) {
            DeleteObject(result);
            result = nullptr;
        }
    } else if (result) {
        DeleteObject(result);
        result = nullptr;
    }
    if (from)
        DeleteDC(from);
    if (to)
        DeleteDC(to);
    return result;
}

} // namespace

HBITMAP createBannerBitmap(HINSTANCE instance, int width, int height, SIZE target)
{
    // For 455 by 65 this gives "BANNER_455X65". A target 683 pixels wide is larger than that, so
    // "BANNER_455X65_2X" is tried first, and the designed picture is the fallback.
    const std::wstring name = L"BANNER_" + std::to_wstring(width) + L"X" + std::to_wstring(height);
    // The dense picture wherever the window is larger than designed.
    win32::OwnedBitmap picture(target.cx > width ? loadBitmap(instance, name + L"_2X") : nullptr);
    if (!picture)
        picture.reset(loadBitmap(instance, name));
    if (!picture)
        return nullptr;
    const SIZE size = sizeOf(picture.get());
    if (size.cx == target.cx && size.cy == target.cy)
        return picture.release();
    return scaled(picture.get(), target);
}
