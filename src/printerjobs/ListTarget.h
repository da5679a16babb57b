// deviceNameOfList: the device name ("com7", "lpt1:") the text of a port
// list leads to, as the printer tests resolve it with the list showing;
// nothing for a text that names no port. The port guides describe the same
// name the tests would open.
#pragma once

#include "PortGuide.h"
#include "PortTarget.h"

#include <optional>
#include <string>

inline std::optional<std::string> deviceNameOfList(PortList list, const std::string& text, int serialOffset)
{
    const auto target = list == PortList::Serial ? resolveSerial(text, true, serialOffset) : resolveParallel(text, true);
    if (!target)
        return std::nullopt;
    return target->deviceName;
}
