// DeviceChannel: the plain write path to a printer port by device name
// ("com1" ... "com8", "lpt1:", "lpt2:"). The port's line settings are used
// as they are; only the tty's output processing is switched off while the
// channel is open, so that the bytes reach the printer exactly as written.
#pragma once

#include "DosDevices.h"
#include "PortFile.h"

#include <string_view>

class DeviceChannel {
public:
    static DeviceChannel open(const DosDevices& names, std::string_view deviceName,
                              std::chrono::milliseconds stallLimit = kDefaultStallLimit);
    DeviceChannel(DeviceChannel&&) noexcept = default;
    DeviceChannel& operator=(DeviceChannel&&) = delete;

    void write(std::string_view bytes) { file_.writeAll(bytes); }
    void writeText(std::string_view utf8);
    void close() { file_.close(); }

private:
    explicit DeviceChannel(PortFile file);

    PortFile file_;
};
