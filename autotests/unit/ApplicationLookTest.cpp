// What the program sets on the application before building its window, on
// the offscreen platform.
#include "ApplicationLook.h"
#include "Deliverable.h"
#include "TesterWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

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

// What a desktop with a larger font hands the program: a larger application
// font, and larger fonts for single kinds of widget.
void setDesktopFont(int pointSize)
{
    QFont large = QApplication::font();
    large.setPointSize(pointSize);
    QApplication::setFont(large);
    for (const char* kind : {"QLabel", "QGroupBox", "QPushButton", "QRadioButton", "QComboBox", "QLineEdit"})
        QApplication::setFont(large, kind);
}

TEST(ApplicationLookTest, ALargerDesktopFontLeavesEveryCaptionAtTheLayoutsSize)
{
    setDesktopFont(16);
    setApplicationLook(QStringLiteral("com.example.kestrova.px9tester9x"));
    for (const Deliverable& deliverable : {px9tester9xDeliverable(), px9testerDeliverable()}) {
        WindowModel model;
        TesterWindow window(model, deliverable);
        for (const Placement& placement : deliverable.layout.controls) {
            QWidget* control = window.control(placement.name);
            ASSERT_NE(control, nullptr) << placement.name;
            EXPECT_EQ(QFontInfo(control->font()).pixelSize(), kLayoutFontPixelSize)
                << deliverable.name << " " << placement.name;
            // Frame titles and label lines fit their boxes.
            QString caption;
            if (auto* frame = qobject_cast<QGroupBox*>(control))
                caption = frame->title();
            else if (auto* label = qobject_cast<QLabel*>(control))
                caption = label->text();
            EXPECT_LE(QFontMetrics(control->font()).horizontalAdvance(caption), control->width())
                << deliverable.name << " " << placement.name;
        }
    }
}

} // namespace
