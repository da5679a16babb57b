// Banner: the picture across the top of the window, in the size the build
// asks for (wider than the window, so its right edge is cut). The pictures
// ship with the program as resources, so start-up only decodes a small PNG.
#pragma once

#include <QPixmap>

// The picture of width x height pixels, or, on a screen with more than one
// device pixel to a pixel, its drawing at twice the density (same size on
// screen). A null pixmap when no picture of that size ships.
QPixmap bannerPicture(int width, int height, qreal devicePixelRatio);
