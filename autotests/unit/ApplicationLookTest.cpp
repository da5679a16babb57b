// What the program sets on the application before building its window, on
// the offscreen platform.
#include "ApplicationLook.h"
#include "Deliverable.h"
#include "TesterWindow.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(ApplicationLookTest, NamesTheDesktopEntryAndGivesTheWindowTheIconInEverySize)
{
    setApplicationLook(QStringLiteral("com.example.kestrova.px9tester"));
    EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "com.example.kestrova.px9tester");

    WindowModel model;
    TesterWindow window(model, px9testerDeliverable());
    const QIcon icon = window.windowIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{48, 48}, {64, 64}, {128, 128}}));
    for (const QSize& size : icon.availableSizes())
        EXPECT_FALSE(icon.pixmap(size).toImage().isNull()) << size.width();
}

} // namespace
