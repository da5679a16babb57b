// DeviceStep: the step of using a port that failed, and how a failure text
// of either platform opens with it: "Could not open COM2 (/dev/ttyS1): ".
#pragma once

#include <string>

enum class DeviceStep {
    Open,       // opening the device
    Connect,    // reaching a network printer
    Lock,       // taking the device for this program alone
    Configure,  // applying or reading back line settings
    Write,      // sending bytes
    Drain,      // waiting for sent bytes to leave the host
};

// The translated opening of a failure text: %1 is the port as the window
// names it, %2 where it leads.
std::string failedStepPattern(DeviceStep step);
