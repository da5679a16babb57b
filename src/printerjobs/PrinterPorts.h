// PrinterPorts: what the printer tests need to reach a port: the table of
// DOS device names, the build's serial offset, and how long a port may take no data
// before it counts as stalled.
#pragma once

#include "DosDevices.h"
#include "PortFile.h"

#include <chrono>

struct PrinterPorts {
    DosDevices dosDevices;
    int serialOffset = 0;
    std::chrono::milliseconds stallLimit = kDefaultStallLimit;
};
