// Dpi: a window's dots per inch and the user32 calls that depend on it. The
// per-monitor forms (Windows 10 version 1607 and later) are looked up at run
// time, so that the program still starts on older Windows, where the system
// DPI is the one every window has.
#pragma once

#include <windows.h>

inline constexpr UINT kTwipsPerInch = 1440;

UINT dpiOf(HWND window);

// A layout figure in twips as pixels at dpi, rounded to the nearest pixel.
inline int twipsAtDpi(int twips, UINT dpi)
{
    return MulDiv(twips, int(dpi), int(kTwipsPerInch));
}

// The outer size of a window whose client area is width x height pixels.
SIZE windowSizeForClient(int width, int height, DWORD style, DWORD exStyle, UINT dpi);

// The system's message font (what dialogs and message boxes use) at dpi;
// the caller deletes it. nullptr when Windows gives no font metrics (the
// caller then shows the stock GUI font, which is never deleted).
HFONT createMessageFont(UINT dpi);
