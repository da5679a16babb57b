/*
 * Answers the window's port questions on a POSIX host: a list's text becomes a device name, which
 * the device folder locates to a host path, and discovery says whether something is there and what
 * it is. The connect menu offers discovered devices of the list's kind, and connect repoints the
 * name's link in the folder.
 */
#include "PortDirections.h"

#include "DeviceError.h"
#include "DeviceFolder.h"
#include "ListTarget.h"
#include "NetworkPrinter.h"
#include "RouteText.h"
#include "Translation.h"

#include <cerrno>
#include <cstring>

PortDirections::PortDirections(const PrinterPorts& ports, DeviceDiscovery discovery)
    : ports_(ports), discovery_(std::move(discovery))
{
}

std::string PortDirections::describe(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    if (!deviceName)
        return notAPortName();
    const HostDevice device = folder().locate(*deviceName);
    // The route reads the text, then the device name when a serial offset adds an alias step, then
    // the host path.
    std::string route = text + std::string(kRouteArrow);
    if (list == PortList::Serial && ports_.serialOffset != 0)
        route += *deviceName + std::string(kRouteArrow);
    route += device.hostPath;
    if (device.folderProblem)
        return withProblem(route, folderProblemText(device));
    // A network printer target is not a local path, so discovery is asked only about others; a
    // device that is not present turns its description into a problem.
    if (!isNetworkPrinter(device.hostPath)) {
        const PathReport report = discovery_.describe(device.hostPath);
        route = report.present ? withDescription(route, report.description) : withProblem(route, report.description);
    }
    if (!canBeConnected(list))
        route += "\n"
            + translate("PortDirections", "This program sets COM5 to COM8 back to /dev/ttyS0 to /dev/ttyS3 at "
                                          "start-up and at every print test, so it reaches only the machine's "
                                          "first four serial ports.");
    return route;
}

ConnectMenu PortDirections::connectMenu(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    // An unknown name, or a list that cannot be connected, gives an empty menu.
    if (!deviceName || !canBeConnected(list))
        return {};
    ConnectMenu menu{withArgs(translate("PortDirections", "Connect %1 to"), {portName(*deviceName)}), {},
                     defaultHostPath(*deviceName)};
    // Serial lists ask for serial devices, every other list for parallel ones; each entry shows
    // its link target with its description and stores that target.
    for (const FoundDevice& found :
         discovery_.present(list == PortList::Serial ? PortKind::Serial : PortKind::Parallel))
        menu.devices.push_back({withDescription(found.linkTarget, found.description), found.linkTarget});
    return menu;
}

// The link is replaced in one step, so a failure leaves the old entry as it was.
void PortDirections::connect(PortList list, const std::string& text, const std::string& target) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    if (!deviceName || !canBeConnected(list))
        return;
    const HostDevice device = folder().locate(*deviceName);
    // Throws, so nothing after a refusal runs.
    const auto refuse = [&](FailureKind kind, const std::string& reason, std::error_code error = {}) {
        throw Failure(kind,
                      withArgs(translate("PortDirections", "Could not connect %1 to %2: %3"),
                               {portName(*deviceName), target, reason}),
                      error);
    };
    // A folder problem refuses before any link is touched.
    if (device.folderProblem)
        refuse(FailureKind::FolderUntrusted, folderProblemText(device));
    if (!folder().link(*deviceName, target)) {
        // errno is saved at once, as the translation and formatting calls below may change it.
        const int error = errno;
        refuse(FailureKind::Other, withArgs(translate("DeviceError", "%1."), {std::strerror(error)}),
               std::error_code(error, std::system_category()));
    }
}

std::string PortDirections::networkPrinterTarget(const std::string& host, int port) const
{
    return networkPrinterLink(host, port);
}
