/*
 * Connects to the named X display, asks XFixes for the current cursor image and writes it as text:
 * width x height, @ the hot spot, then every pixel value in row order. It returns a short message
 * instead when the display or the image is unavailable.
 */
#include "PointerPicture.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

std::string pointerPicture(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return "no display";
    std::string picture = "no cursor image";
    if (XFixesCursorImage* image = XFixesGetCursorImage(connection)) {
        picture = std::to_string(image->width) + "x" + std::to_string(image->height) + "@"
            + std::to_string(image->xhot) + "," + std::to_string(image->yhot) + ":";
        for (int at = 0; at < image->width * image->height; ++at)
            picture += std::to_string(image->pixels[at]) + " ";
        XFree(image);
    }
    XCloseDisplay(connection);
    return picture;
}
