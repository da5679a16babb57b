// SystemPortInventory: this computer's COM and LPT names as Windows lists
// them: the DOS device namespace for what a name stands for and the
// registry's HKLM\HARDWARE\DEVICEMAP\SERIALCOMM for the serial ports
// present (both as the ports library reads them, PortTables.h), and
// SetupAPI's Ports (COM & LPT) class for their friendly names. Reads only:
// no port is opened, so a port another program holds is listed all the same.
#pragma once

#include "PortInventory.h"

class SystemPortInventory : public PortInventory {
public:
    std::optional<std::string> dosDeviceTarget(const std::string& name) const override;
    std::vector<SerialCommEntry> serialPorts() const override;
    std::vector<PortFriendlyName> friendlyNames() const override;
};
