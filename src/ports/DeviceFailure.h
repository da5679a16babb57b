// DeviceFailure: a port's failure as either platform reports it, and the one
// place that composes the operator's text from it. Each platform maps its
// own error (an errno, a Windows error code) to a DeviceFailure; the text's
// shape, the port's label and the sentences both platforms share are here,
// so a text reads the same on Linux and on Windows.
#pragma once

#include "DeviceStep.h"
#include "Failure.h"
#include "PortNames.h"

#include <chrono>
#include <string>

// A port as a failure text names it: as the window shows it, and where it
// leads. An alias of the alias table (px9tester's COM1-COM4 are com5-com8)
// is named as the serial port it stands for, then the alias.
struct FailedPort {
    std::string deviceName;  // as opened: "com6", "lpt1:"
    std::string hostPath;    // what the name reaches: "/dev/ttyS1", "\Device\Serial1"
    PortKind kind = PortKind::Serial;
    bool network = false;    // a network printer, reached over TCP
};

// What went wrong, in the platform's terms.
struct DeviceFailure {
    DeviceStep step = DeviceStep::Open;
    FailureKind kind = FailureKind::Other;
    bool timedOut = false; // nothing moved within the stall limit, or a printer that did not answer
    int code = 0;          // the system's code (an errno, a Windows error); 0 without one
    std::string reason;    // the system's reason text, or this program's
    std::string hint;      // what the operator can do; empty: nothing to add
};

// "Could not open COM2 (com6 → /dev/ttyS1)", "Could not open LPT2 (/dev/usb/lp1): ".
// aliasSpelling is the alias as the system spells it ("com6" on Linux, "COM6"
// on Windows).
std::string failedStep(DeviceStep step, const FailedPort& port, const std::string& aliasSpelling);

// A reason closes its sentence after the failed step.
std::string reasonSentence(const std::string& reason);

// The operator's text: a port in use and a port that timed out have a
// sentence of their own in place of the system's reason; every other
// failure is the record's reason and hint.
FailureText composeFailureText(const DeviceFailure& failure, const FailedPort& port,
                               const std::string& aliasSpelling, std::chrono::milliseconds stallLimit);

// How a network printer's connection failed, as far as the operator can act on it.
enum class NetworkFault {
    None,
    Refused,      // nothing takes print jobs at that address and port
    Unreachable,  // the network has no way to the address
    Closed,       // the printer closed or reset the connection before the end
};

// The hints both platforms give.
std::string networkHint(NetworkFault fault);
std::string deviceGoneHint();
std::string outOfPaperHint();
std::string secondsText(std::chrono::milliseconds limit);
