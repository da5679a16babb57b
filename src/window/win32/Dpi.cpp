/*
 * Answers DPI questions for windows and fonts with the per-monitor user32 functions where this
 * Windows has them, and with the screen's DPI where it does not. Each function looks up its export
 * once and keeps it in a static.
 */
#include "Dpi.h"

namespace {

template <typename Function>
Function user32(const char* name)
{
    // nullptr when user32 has no such export; the cast through void* turns the FARPROC into the
    // typed pointer.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

UINT systemDpi()
{
    HDC screen = GetDC(nullptr);
    const UINT dpi = UINT(GetDeviceCaps(screen, LOGPIXELSY));
    ReleaseDC(nullptr, screen);
    return dpi;
}

} // namespace

UINT dpiOf(HWND window)
{
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = user32<GetDpiForWindowFunction>("GetDpiForWindow");
    // A null window, or a 0 from GetDpiForWindow, falls back to the screen's DPI.
    const UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : systemDpi();
}

SIZE windowSizeForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi)
{
    using AdjustFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = user32<AdjustFunction>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, width, height};
    // FALSE: the window has no menu bar. Without the DPI form, or when it fails, the frame is
    // measured at the system DPI.
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi))
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

HFONT createMessageFont(UINT dpi)
{
    using ParametersFunction = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
    static const auto parametersForDpi = user32<ParametersFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (parametersForDpi && parametersForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return CreateFontIndirectW(&metrics.lfMessageFont);
    // Older Windows gives the font at the system DPI.
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return nullptr;
    // Scales the system-DPI height: -12 at 96 becomes -18 at 144, and the sign is kept, so the
    // value stays a character height.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, int(dpi), int(systemDpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
}
