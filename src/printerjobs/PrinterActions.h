// PrinterActions: hooks the tester's actions into the window: the serial
// aliases at start-up, the cash drawer test on Command1 and the print test
// on Command3, which drives the window's serial control MSComm1, and the
// port guide behind the port controls' tooltips and menu.
#pragma once

#include "MSComm.h"
#include "PrinterPorts.h"
#include "WindowModel.h"

#include <memory>

// The platform's port guide (posix/ or win32/SystemPortGuide.h), kept out of
// this header so that code sharing it sees no platform header.
class SystemPortGuide;

class PrinterActions {
public:
    explicit PrinterActions(PrinterPorts ports);
    ~PrinterActions();
    // The window must not outlive this object.
    void attachTo(WindowModel& window);

private:
    PrinterPorts ports_;
    MSComm MSComm1;
    std::unique_ptr<SystemPortGuide> portGuide_;
};
