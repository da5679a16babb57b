// The pointer's picture on an X display, as the operator sees it (XFixes):
// its size, hot spot and pixels, so that two pictures compare equal only
// when they look the same.
#pragma once

#include <string>

std::string pointerPicture(const std::string& display);
