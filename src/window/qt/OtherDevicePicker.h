// OtherDevicePicker: "Other device..." of the port menu, for a device the
// menu cannot offer (a Bluetooth serial port, a board's UART, a port of a
// plug-in card): a file dialog opened on the device folder that shows folders
// and device nodes and accepts a character device or a FIFO. Anything else
// is refused with the reason, and the dialog stays open for another choice.
#pragma once

#include <QString>

class QWidget;
struct Control;
class WindowModel;

// list: the model's Port or LPort, whose name is connected to the choice.
// startFolder: where the dialog opens.
void pickOtherDevice(WindowModel& model, const Control& list, QWidget* parent,
                     const QString& startFolder = QStringLiteral("/dev"));
