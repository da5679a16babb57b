/*
 * Loads the icon from the program's resource files and sets it, with the desktop entry name, on
 * the whole application.
 */
#include "ApplicationLook.h"

#include <QApplication>

QIcon programIcon()
{
    QIcon icon;
    for (int size : {48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/kestrova-px9-tester-%1.png").arg(size), QSize(size, size));
    return icon;
}

void setApplicationLook(const QString& desktopFileName)
{
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setWindowIcon(programIcon());
}
