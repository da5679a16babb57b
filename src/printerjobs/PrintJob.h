// PrintJob: prints the chosen line the chosen number of times on the chosen
// port, then feeds the paper on.
#pragma once

#include "MSComm.h"
#include "PrinterPorts.h"
#include "PrinterRequest.h"

inline constexpr int kFeedTailLines = 6;

// control: the window's serial communications control.
void runPrintTest(const PrinterRequest& request, const PrinterPorts& ports, MSComm& control);
