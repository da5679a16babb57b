// RoutedPort: a destination behind a port name that is not a device file:
// a printer queue (PrinterQueue.h) or, on Windows, a network printer. The
// port file hands such a destination the job's bytes and nothing else: it
// has no line settings and no driver queue to drain or discard.
#pragma once

#include <string_view>

class RoutedPort {
public:
    virtual ~RoutedPort() = default;  // after a failure: nothing more is sent, a job is cancelled
    virtual void write(std::string_view bytes) = 0;
    virtual void finish() = 0;        // the bytes have reached the printer, or a Failure
};
