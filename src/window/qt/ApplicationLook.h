// ApplicationLook: what the program sets on the application before it builds
// its window: the desktop entry its windows belong to, the window icon, and
// the font size the window's layout was drawn for.
#pragma once

#include <QString>

// Pixel size of the font every caption was placed for: 9 points at 96 dots
// per inch. Pixels, not points, so that a larger desktop font or font DPI
// cannot grow the captions out of their fixed boxes, while QT_SCALE_FACTOR
// still scales the window and its font together.
inline constexpr int kLayoutFontPixelSize = 12;

// desktopFileName: the desktop entry's name without ".desktop". The window
// icon is the menu icon in every size the package installs as PNG.
void setApplicationLook(const QString& desktopFileName);
