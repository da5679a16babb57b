// CupsPrintSystem: the PrintSystem of PrinterQueue through libcups, on the
// server CUPS_SERVER (or the client configuration) names.
#pragma once

#include "PrinterQueue.h"

#include <memory>

std::unique_ptr<PrintSystem> makeCupsPrintSystem();
