#include "BannerBitmap.h"

#include <gdiplus.h>
#include <memory>
#include <shlwapi.h>
#include <string>

namespace {

// The PNG bytes of a resource, as a stream GDI+ reads; nullptr without it.
IStream* resourceStream(HINSTANCE instance, const std::wstring& name)
{
    HRSRC found = FindResourceW(instance, name.c_str(), MAKEINTRESOURCEW(10) /* RT_RCDATA */);
    HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return nullptr;
    return SHCreateMemStream(static_cast<const BYTE*>(bytes), UINT(SizeofResource(instance, found)));
}

} // namespace

BannerPainter::BannerPainter()
{
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token_, &input, nullptr);
}

BannerPainter::~BannerPainter()
{
    if (token_)
        Gdiplus::GdiplusShutdown(token_);
}

HBITMAP createBannerBitmap(HINSTANCE instance, int width, int height, SIZE target)
{
    const std::wstring name = L"BANNER_" + std::to_wstring(width) + L"X" + std::to_wstring(height);
    // The dense picture wherever the window is larger than designed.
    IStream* stream = target.cx > width ? resourceStream(instance, name + L"_2X") : nullptr;
    if (!stream)
        stream = resourceStream(instance, name);
    if (!stream)
        return nullptr;
    auto picture = std::make_unique<Gdiplus::Bitmap>(stream);
    stream->Release();
    if (picture->GetLastStatus() != Gdiplus::Ok)
        return nullptr;

    Gdiplus::Bitmap scaled(target.cx, target.cy, PixelFormat24bppRGB);
    {
        Gdiplus::Graphics graphics(&scaled);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
        graphics.DrawImage(picture.get(), 0, 0, target.cx, target.cy);
    }
    HBITMAP bitmap = nullptr;
    if (scaled.GetHBITMAP(Gdiplus::Color(255, 255, 255), &bitmap) != Gdiplus::Ok)
        return nullptr;
    return bitmap;
}
