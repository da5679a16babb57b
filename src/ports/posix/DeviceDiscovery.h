// DeviceDiscovery: which printer ports this machine has and what is behind a
// host path, read from sysfs and the device folder without opening any
// device: opening a serial port can already toggle its lines.
//
//   present(kind)      the serial ports with hardware behind them (ttyS*,
//                      ttyUSB*, ttyACM*) or the printers (lp*, usb/lp*), in
//                      a stable order: the machine's own first, then by number
//   describe(hostPath) whether a host path reaches something and what it is
#pragma once

#include "HostDevice.h"

#include <filesystem>
#include <string>
#include <vector>

struct FoundDevice {
    std::string linkTarget;   // what a name should be linked to: the serial/by-id path where there is one, else the node
    std::string node;         // the device node: "/dev/ttyUSB0", "/dev/usb/lp0", "/dev/ttyS1"
    std::string description;  // "FTDI FT232R USB UART", "USB printer", "serial port", ...
    PortKind kind = PortKind::Serial;

    friend bool operator==(const FoundDevice&, const FoundDevice&) = default;
};

// What a host path reaches.
struct PathReport {
    bool present = false;      // false: nothing there, or a serial node with no UART behind it
    std::string description;   // product or kind when known ("FTDI FT232R USB UART", "USB printer",
                               // "parallel port", "serial port", "FIFO", "terminal", "network printer");
                               // "no serial hardware" or "not present" when !present

    friend bool operator==(const PathReport&, const PathReport&) = default;
};

class DeviceDiscovery {
public:
    explicit DeviceDiscovery(std::filesystem::path sysRoot = "/sys", std::filesystem::path devRoot = "/dev");

    std::vector<FoundDevice> present(PortKind kind) const;
    PathReport describe(const std::string& hostPath) const;

private:
    std::filesystem::path sysRoot_;
    std::filesystem::path devRoot_;
};

// "Serial devices present: /dev/serial/by-id/usb-FTDI_... (FTDI FT232R USB
// UART), /dev/ttyS0 (serial port)." or "No serial device is present.", for
// the failure texts of a missing device.
std::string presentDevicesText(PortKind kind, const DeviceDiscovery& discovery);
