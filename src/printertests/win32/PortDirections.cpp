#include "PortDirections.h"

#include "ListTarget.h"
#include "PortNames.h"
#include "SystemPorts.h"
#include "Translation.h"

namespace {

const std::string kArrow = " \u2192 ";

} // namespace

PortDirections::PortDirections(const PrinterPorts& ports) : ports_(ports) {}

std::string PortDirections::describe(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    if (!deviceName)
        return translate("PortDirections", "not a port name: the tests send nothing");
    const std::string name = portName(*deviceName);  // "COM5", as Windows knows it
    std::string route = text + kArrow;
    if (name != text)
        route += name + kArrow;
    const std::string target = dosDeviceTarget(name);
    if (target.empty())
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
