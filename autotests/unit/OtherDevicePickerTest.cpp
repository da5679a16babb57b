// "Other device...": the file dialog takes a FIFO or a character device and
// connects the list's name to it; a plain file is refused with the reason,
// and the dialog stays open for another choice.
#include "OtherDevicePicker.h"
#include "RecordingPortGuide.h"
#include "TestDevices.h"
#include "WindowModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <fstream>
#include <functional>

namespace {

// Runs step on the dialog once it is the modal window, inside its exec().
void onModal(std::function<void(QWidget*)> step)
{
    QTimer::singleShot(0, [step = std::move(step)] { step(QApplication::activeModalWidget()); });
}

TEST(OtherDevicePicker, ConnectsACharacterDeviceOrFifoAndRefusesAnythingElse)
{
    ScratchConfigHome scratch;
    const Fifo fifo(scratch.path() / "rfcomm7");
    const std::string plainFile = (scratch.path() / "notes.txt").string();
    std::ofstream(plainFile) << "not a device";

    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.editText(model.Port, "COM3");

    QString folder, refusal, title;
    bool stillOpen = false;
    onModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        onModal([&](QWidget* box) {
            auto* warning = qobject_cast<QMessageBox*>(box);
            ASSERT_NE(warning, nullptr);
            refusal = warning->text();
            warning->accept();
        });
        dialog->selectFile(QString::fromStdString(plainFile));
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
        stillOpen = dialog->isVisible();
        dialog->selectFile(QString::fromStdString(fifo.path().string()));
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    pickOtherDevice(model, model.Port, nullptr, QString::fromStdString(scratch.path().string()));

    EXPECT_EQ(title.toStdString(), "Device for COM3");
    EXPECT_EQ(folder.toStdString(), scratch.path().string());
    EXPECT_EQ(refusal.toStdString(), plainFile + " is not a device a printer can be reached through. Choose a "
                                                 "character device, such as /dev/rfcomm0 or /dev/ttyAMA0, or a FIFO.");
    EXPECT_TRUE(stillOpen) << "a refused choice leaves the dialog open";
    ASSERT_EQ(guide.connections.size(), 1u);
    EXPECT_EQ(guide.connections[0], (RecordingPortGuide::Connection{PortList::Serial, "COM3", fifo.path().string()}));
}

// A pseudo-terminal of the test's own stands for a serial port; the dialog
// then lists /dev/pts, never the machine's own ports.
TEST(OtherDevicePicker, ACharacterDeviceIsTaken)
{
    const PseudoTerminal pty;
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    model.editText(model.LPort, "LPT2");
    onModal([&pty](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(pty.slavePath()));
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    pickOtherDevice(model, model.LPort, nullptr, QStringLiteral("/dev/pts"));
    ASSERT_EQ(guide.connections.size(), 1u);
    EXPECT_EQ(guide.connections[0], (RecordingPortGuide::Connection{PortList::Parallel, "LPT2", pty.slavePath()}));
}

TEST(OtherDevicePicker, CancellingConnectsNothing)
{
    ScratchConfigHome scratch;
    RecordingPortGuide guide;
    WindowModel model;
    model.attachPortGuide(&guide);
    onModal([](QWidget* modal) {
        ASSERT_NE(modal, nullptr);
        qobject_cast<QDialog*>(modal)->reject();
    });
    pickOtherDevice(model, model.Port, nullptr, QString::fromStdString(scratch.path().string()));
    EXPECT_TRUE(guide.connections.empty());
}

} // namespace
