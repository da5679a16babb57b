/*
 * Shows where a port list's text leads on Linux and lets the operator relink it. describe walks
 * the text through its device name, the folder's host path and then either the print server's
 * queue or what discovery finds there. connectMenu offers the discovered devices and the print
 * server's queues as link targets, and connect relinks the name in the device-name folder. The
 * PrinterPorts is held by reference and must outlive the guide; the queue list is fetched anew at
 * each call.
 */
#include "SystemPortGuide.h"

#include "CupsPrintSystem.h"
#include "DeviceError.h"
#include "DeviceFolder.h"
#include "DeviceNode.h"
#include "ListTarget.h"
#include "NetworkPrinter.h"
#include "RouteText.h"
#include "Translation.h"


QueueLister systemQueues()
{
    // Each call makes a new print system and asks it for its queues, so the list is as the server
    // has it at that moment.
    return [] { return makeCupsPrintSystem()->queues(); };
}

SystemPortGuide::SystemPortGuide(const PrinterPorts& ports, DeviceDiscovery discovery, QueueLister queues)
    : ports_(ports), discovery_(std::move(discovery)), queues_(std::move(queues))
{
}

// "printer POS-80 (usb://...)", or why the queue is not there.
std::string SystemPortGuide::queueRoute(const std::string& hostPath) const
{
    const std::string queue = queueNameOf(hostPath);
    const std::string place = queueDestination(queue);
    // The first queue of that exact name decides; a queue with no device URI shows just its place.
    for (const PrinterQueueInfo& info : queues_())
        if (info.name == queue)
            return info.deviceUri.empty() ? place : withDescription(place, info.deviceUri);
    return withProblem(place, translate("PortDirections", "the print server has no such printer queue"));
}

std::string SystemPortGuide::describe(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    if (!deviceName)
        return notAPortName();
    const HostDevice device = folder().locate(*deviceName);
    std::string route = text + std::string(kRouteArrow);
    // The device name appears as its own step only for serial names moved by the offset, where it
    // differs from the typed text.
    if (list == PortList::Serial && ports_.serialOffset != 0)
        route += *deviceName + std::string(kRouteArrow);
    // A queue path in a folder with a problem is reported as a folder problem below instead of
    // being looked up.
    if (isPrinterQueue(device.hostPath) && !device.folderProblem)
        return route + queueRoute(device.hostPath);
    route += device.hostPath;
    if (device.folderProblem)
        return withProblem(route, folderProblemText(device));
    if (!isNetworkPrinter(device.hostPath)) {
        const PathReport report = discovery_.describe(device.hostPath);
        route = report.present ? withDescription(route, report.description) : withProblem(route, report.description);
        // Said before the click, which would end the program with it.
        if (const std::string problem = report.present ? writeAccessProblem(device.hostPath) : ""; !problem.empty())
            route += "\n" + problem;
    }
    if (!canBeConnected(list))
        route += "\n"
            + translate("PortDirections", "This program sets COM5 to COM8 back to /dev/ttyS0 to /dev/ttyS3 at "
                                          "start-up and at every print test, so it reaches only the machine's "
                                          "first four serial ports.");
    return route;
}

ConnectMenu SystemPortGuide::connectMenu(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    // No menu when the text names no port or the name cannot be connected.
    if (!deviceName || !canBeConnected(list))
        return {};
    ConnectMenu menu{withArgs(translate("PortDirections", "Connect %1 to"), {portName(*deviceName)}), {},
                     defaultHostPath(*deviceName), {}, {}};
    // Nothing is made in a folder that is not trusted: the menu says why.
    if (const HostDevice device = folder().locate(*deviceName); device.folderProblem) {
        menu.refusal = folderProblemText(device);
        return menu;
    }
    for (const FoundDevice& found :
         discovery_.present(list == PortList::Serial ? PortKind::Serial : PortKind::Parallel))
        menu.devices.push_back({withDescription(found.linkTarget, found.description), found.linkTarget});
    for (const PrinterQueueInfo& queue : queues_())
        menu.printers.push_back({queue.deviceUri.empty() ? queue.name : withDescription(queue.name, queue.deviceUri),
                                 printerQueueLink(queue.name)});
    return menu;
}

// The link is replaced in one step, so a failure leaves the old entry as it was.
void SystemPortGuide::connect(PortList list, const std::string& text, const std::string& target) const
{
    const auto deviceName = deviceNameOfList(list, text, ports_.serialOffset);
    if (!deviceName || !canBeConnected(list))
        return;
    // link reports failure as a returned value; it is thrown unchanged to the caller.
    if (auto failure = folder().link(*deviceName, target))
        throw *failure;
}

std::string SystemPortGuide::networkPrinterTarget(const std::string& host, const std::string& port) const
{
    return networkPrinterLinkFor(host, port);
}

std::string SystemPortGuide::notADeviceReason(const std::string& path) const
{
    // The :: prefix calls the free function of that name, not this member again.
    return ::notADeviceReason(path);
}
