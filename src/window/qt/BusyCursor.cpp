/*
 * Pushes an application-wide wait cursor, or pops the most recent override.
 */
#include "BusyCursor.h"

#include <QApplication>
#include <QCursor>

void showBusyCursor(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QApplication::restoreOverrideCursor();
}
