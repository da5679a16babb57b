#include "PortDirections.h"

#include "PortTarget.h"
#include "Translation.h"

#include <windows.h>

namespace {

const std::string kArrow = " \u2192 ";

// "COM5" for "com5", "LPT1" for "lpt1:": the name as Windows knows it.
std::string dosName(std::string deviceName)
{
    if (deviceName.ends_with(':'))
        deviceName.pop_back();
    for (char& c : deviceName)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return deviceName;
}

} // namespace

PortDirections::PortDirections(const PrinterPorts& ports) : ports_(ports) {}

std::optional<std::string> PortDirections::deviceNameOf(PortList list, const std::string& text) const
{
    const auto target = list == PortList::Serial ? resolveSerial(text, true, ports_.serialOffset)
                                                 : resolveParallel(text, true);
    if (!target)
        return std::nullopt;
    return target->deviceName;
}

std::string PortDirections::describe(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOf(list, text);
    if (!deviceName)
        return translate("PortDirections", "not a port name: the tests send nothing");
    const std::string name = dosName(*deviceName);
    std::string route = text + kArrow;
    if (name != text)
        route += name + kArrow;
    char target[1024];
    if (QueryDosDeviceA(name.c_str(), target, sizeof target) == 0)
        //: A path and what is wrong with it: "/dev/ttyS9: not present".
        return withArgs(translate("PortDirections", "%1: %2"),
                        {route.substr(0, route.size() - kArrow.size()), translate("DeviceDiscovery", "not present")});
    return route + target;
}

ConnectMenu PortDirections::connectMenu(PortList, const std::string&) const
{
    return {};
}

void PortDirections::connect(PortList, const std::string&, const std::string&) const {}

std::string PortDirections::networkPrinterTarget(const std::string&, int) const
{
    return {};
}
