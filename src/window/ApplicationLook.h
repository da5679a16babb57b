// ApplicationLook: what the program sets on the application before it builds
// its window: the desktop entry its windows belong to and the window icon.
#pragma once

#include <QIcon>
#include <QString>

// The program's icon in every size it ships (48, 64 and 128 pixels).
QIcon programIcon();

// desktopFileName: the desktop entry's name without ".desktop".
void setApplicationLook(const QString& desktopFileName);
