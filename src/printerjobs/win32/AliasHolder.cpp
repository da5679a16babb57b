/*
 * Checks that an alias of kAliasTable named by the device name still stands for its own raw
 * target, and fails with aliasTakenFailure naming the current target and the port Windows lists
 * there when it does not. Names are compared without regard to case.
 */
#include "AliasHolder.h"

#include "AliasTable.h"
#include "PortNames.h"
#include "SystemPortInventory.h"

#include <cctype>

namespace {

bool sameObjectName(std::string a, std::string b)
{
    for (std::string* text : {&a, &b})
        for (char& c : *text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

// The friendly name of the port at a device path, from Windows' lists.
std::string portAt(const SystemPortInventory& inventory, const std::string& devicePath)
{
    // Empty when no serial port is listed at that path; the COM name when the Ports class has no
    // friendly name for it.
    for (const SerialCommEntry& entry : inventory.serialPorts()) {
        if (!sameObjectName(entry.devicePath, devicePath))
            continue;
        for (const PortFriendlyName& port : inventory.friendlyNames())
            if (sameObjectName(port.portName, entry.portName))
                return port.friendlyName;
        return entry.portName;
    }
    return {};
}

} // namespace

void checkAliasHolder(std::string_view deviceName)
{
    const std::string alias = portName(deviceName);
    const SystemPortInventory inventory;
    for (const AliasEntry& entry : kAliasTable) {
        if (entry.name != alias)
            continue;
        // Not defined at all: the open says so itself.
        const auto target = inventory.dosDeviceTarget(alias);
        if (target && !sameObjectName(*target, std::string(entry.rawTargetPath)))
            throw aliasTakenFailure(deviceName, *target, portAt(inventory, *target));
    }
}
