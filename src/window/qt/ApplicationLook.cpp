#include "ApplicationLook.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace {

QIcon programIcon()
{
    QIcon icon;
    for (int size : {48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/kestrova-px9-tester-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace

void setApplicationLook(const QString& desktopFileName)
{
    QGuiApplication::setDesktopFileName(desktopFileName);
    QApplication::setWindowIcon(programIcon());
    // The desktop's font family (it has the Chinese glyphs) at the layout's
    // size. Setting the application font also drops the desktop's fonts for
    // single kinds of widget (labels, buttons, frame titles).
    QFont font = QApplication::font();
    font.setPixelSize(kLayoutFontPixelSize);
    QApplication::setFont(font);
}
