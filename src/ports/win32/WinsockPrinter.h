// WinsockPrinter: a printer on the network reached by raw TCP, with the
// rules of the Linux build: one deadline of the stall limit for the name
// lookup and every address it has; a write that moves nothing for the stall
// limit fails (a printer acknowledging bytes, however slowly, is progress);
// after the last byte the printer's orderly close is what says it read the
// job, and a reset or a close before it has read everything is a failure.
#pragma once

#include "PortChoices.h"

#include <cstdint>

class WinsockPrinter : public RoutedPort {
public:
    WinsockPrinter(const HostDevice& place, const std::string& link, std::chrono::milliseconds stallLimit);
    ~WinsockPrinter() override;

    void write(std::string_view bytes) override;
    void finish() override;

private:
    [[noreturn]] void fail(DeviceStep step, int error) const;
    void checkPrinterListens(DeviceStep step) const;
    bool printerTookBytes();

    HostDevice place_;
    std::chrono::milliseconds stallLimit_;
    std::uintptr_t socket_;
    // The last look at what the connection holds: bytes sent, unacknowledged, the printer's window.
    unsigned long long lastBacklog_[3] = {};
    bool hasBacklog_ = false;  // a SOCKET; winsock2.h must come before windows.h, so it stays out of here
};
