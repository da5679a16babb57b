/*
 * Shows where a port list's text leads on Windows and keeps the operator's connections. describe
 * goes from the text to its DOS name, then to the stored choice if there is one. Otherwise it
 * follows what the name stands for and the port the system lists there, or, for an undefined name,
 * the ports that are present. connectMenu and connect offer and store choices through the
 * PortChoiceStore. The inventory is held by reference and its lists are read afresh on each call,
 * and port names are compared after upper-casing.
 */
#include "WindowsPortGuide.h"

#include "ListTarget.h"
#include "MissingPortText.h"
#include "NetworkAddress.h"
#include "PortChoice.h"
#include "PortNames.h"
#include "RouteText.h"
#include "Translation.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace {

// Each byte goes through unsigned char first, as toupper needs for bytes above 0x7F.
std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool sameName(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

// "COM10" -> ("COM", 10), so that COM10 comes after COM9.
std::tuple<std::string, int, std::string> sortKey(const std::string& portName)
{
    const std::string name = upper(portName);
    const auto digits = name.find_first_of("0123456789");
    // A name with no digits, or with more after them ("COM3A"), keys on its whole text with -1 as
    // its number.
    if (digits == std::string::npos || name.find_first_not_of("0123456789", digits) != std::string::npos)
        return {name, -1, name};
    // At most six digits go to stoi, so the number fits an int; the full name as third part orders
    // "COM03" and "COM3" when the numbers tie.
    return {name.substr(0, digits), std::stoi(name.substr(digits, 6)), name};
}

// "USB-SERIAL CH340 (COM3)" -> "USB-SERIAL CH340": the port's name is said already.
std::string withoutPortName(const std::string& friendlyName, const std::string& portName)
{
    const std::string suffix = " (" + upper(portName) + ")";
    // Matching ignores case but the cut keeps the friendly name's own spelling; a friendly name
    // that is only the suffix is kept whole.
    if (friendlyName.size() > suffix.size() && upper(friendlyName).ends_with(suffix))
        return friendlyName.substr(0, friendlyName.size() - suffix.size());
    return friendlyName;
}

// The friendly name of the port of that name; empty for a port without one.
std::string friendlyNameOf(const std::vector<PortFriendlyName>& names, const std::string& portName)
{
    for (const PortFriendlyName& port : names)
        if (!portName.empty() && sameName(port.portName, portName))
            return port.friendlyName;
    return {};
}

} // namespace

WindowsPortGuide::WindowsPortGuide(int serialOffset, const PortInventory& inventory,
                                             const PortChoiceStore* choices)
    : serialOffset_(serialOffset), inventory_(inventory), choices_(choices)
{
}

std::string WindowsPortGuide::describe(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, serialOffset_);
    if (!deviceName)
        return notAPortName();
    const std::string name = portName(*deviceName);  // "COM5", as the DOS device namespace spells it
    std::string route = text;
    if (hasAliasStep(list))
        route += std::string(kRouteArrow) + name;
    // A stored choice takes the place of whatever the DOS name stands for.
    if (canConnect(list))
        if (const std::string stored = choices_->choice(name); !stored.empty())
            return describeChoice(route, stored);
    const auto devicePath = inventory_.dosDeviceTarget(name);
    std::string description = devicePath ? describeDevice(list, route, name, *devicePath)
                                         : describeMissing(list, route, name);
    // The note follows found and undefined aliases alike; a stored choice has returned before it.
    if (hasAliasStep(list))
        description += "\n"
            + translate("WindowsPortDirections",
                        "This program points COM5 to COM8 at \\Device\\Serial0 to \\Device\\Serial3 at start-up "
                        "and at every print test, so it reaches only the computer's first four serial ports; "
                        "px9tester9x reaches any port numbered COM1 to COM4.");
    return description;
}

std::string WindowsPortGuide::describeDevice(PortList list, const std::string& route, const std::string& name,
                                                  const std::string& devicePath) const
{
    const std::string reached = route + std::string(kRouteArrow) + devicePath;
    // The port the system lists at that device path: itself, or for an
    // alias the COM name the device has of its own.
    std::string port = hasAliasStep(list) ? std::string() : name;
    if (list == PortList::Serial) {
        // Only the serial list is checked against SERIALCOMM; a parallel name keeps its own name
        // as the port.
        const auto ports = inventory_.serialPorts();
        const auto entry = std::find_if(ports.begin(), ports.end(), [&](const SerialCommEntry& e) {
            return sameName(e.devicePath, devicePath);
        });
        if (entry != ports.end())
            port = entry->portName;
        else if (hasAliasStep(list))
            return withProblem(reached, translate("WindowsPortDirections", "no serial port of this computer is there"));
    }
    // Friendly name first, then the listed COM name when it differs: COM5 at \Device\Serial2,
    // listed as COM3 with no friendly name, reads "... → \Device\Serial2 (COM3)".
    if (const std::string friendly = friendlyNameOf(inventory_.friendlyNames(), port); !friendly.empty())
        return withDescription(reached, friendly);
    if (!sameName(port, name) && !port.empty())
        return withDescription(reached, port);
    return reached;
}

std::string WindowsPortGuide::describeMissing(PortList list, const std::string& route,
                                                   const std::string& name) const
{
    // For an alias no ports are listed; the route ends in the problem.
    if (hasAliasStep(list))
        return withProblem(route, withArgs(translate("WindowsPortDirections",
                                                     "%1 is not defined now; every print test defines it again"),
                                           {name}));
    // Each of the system's lists is read once: SetupAPI takes a while.
    const std::vector<PortFriendlyName> friendlyNames = inventory_.friendlyNames();
    std::vector<std::string> present;
    if (list == PortList::Serial) {
        for (const SerialCommEntry& entry : inventory_.serialPorts())
            present.push_back(entry.portName);
    } else {
        // Printer ports of the Ports class, and names that lead somewhere
        // without a device there (a shared printer connected with net use).
        for (const PortFriendlyName& port : friendlyNames)
            if (upper(port.portName).starts_with("LPT"))
                present.push_back(port.portName);
        // Only LPT1 to LPT3 are asked for this way.
        for (const char* other : {"LPT1", "LPT2", "LPT3"})
            if (inventory_.dosDeviceTarget(other))
                present.push_back(other);
    }
    // The sort key upper-cases, so names equal but for case end up next to each other and unique
    // with sameName drops the later ones, such as LPT1 found in both lists.
    std::sort(present.begin(), present.end(),
              [](const std::string& a, const std::string& b) { return sortKey(a) < sortKey(b); });
    present.erase(std::unique(present.begin(), present.end(), sameName), present.end());

    std::vector<std::string> labels;
    for (const std::string& port : present) {
        const std::string friendly = withoutPortName(friendlyNameOf(friendlyNames, port), port);
        // Labels are upper case: "COM3 (USB-SERIAL CH340)".
        labels.push_back(friendly.empty() ? upper(port) : withDescription(upper(port), friendly));
    }
    std::string text = withProblem(route, missingPortClause(name, labels));
    // One closing line at most: connecting when the name can be connected, net use for other
    // parallel names, renumbering in Device Manager for other serial names when any port is
    // present, and none otherwise.
    if (canConnect(list))
        text += "\n"
            + withArgs(translate("WindowsPortDirections",
                                 "Right-click the port list to connect %1 to a serial port, an installed printer "
                                 "or a network printer."),
                       {name});
    else if (list == PortList::Parallel)
        text += "\n"
            + withArgs(translate("WindowsPortDirections",
                                 "A USB or network printer answers to %1 once it is shared and connected: "
                                 "net use %1 \\\\%COMPUTERNAME%\\<share name> /persistent:yes"),
                       {name});
    else if (!present.empty())
        text += "\n"
            + translate("WindowsPortDirections",
                        "Device Manager gives a port another number: Ports (COM & LPT), the port's Properties, "
                        "Port Settings, Advanced, COM Port Number (one of COM1 to COM4).");
    return text;
}

std::string WindowsPortGuide::describeChoice(const std::string& route, const std::string& stored) const
{
    const PortChoice choice = parsePortChoice(stored);
    const std::string reached = route + std::string(kRouteArrow) + choiceDestination(choice);
    switch (choice.kind) {
    case ChoiceKind::SerialPort: {
        // A serial choice counts only while SERIALCOMM lists that COM name; the friendly names are
        // read just on a match.
        for (const SerialCommEntry& entry : inventory_.serialPorts())
            if (sameName(entry.portName, choice.value)) {
                const std::string friendly
                    = withoutPortName(friendlyNameOf(inventory_.friendlyNames(), choice.value), choice.value);
                return friendly.empty() ? reached : withDescription(reached, friendly);
            }
        return withProblem(reached, withArgs(translate("WindowsPortDirections", "this computer has no %1 now"),
                                             {choice.value}));
    }
    case ChoiceKind::PrinterQueue:
        for (const PrinterQueueEntry& printer : choices_->printers())
            if (printer.name == choice.value)
                return printer.port.empty() ? reached : withDescription(reached, printer.port);
        return withProblem(reached, translate("WindowsPortDirections", "no printer of this name is installed now"));
    case ChoiceKind::NetworkPrinter:
        // A network printer is shown as reached without any check.
        return reached;
    case ChoiceKind::Unknown:
        // Unknown falls through to the not-understood text below the switch.
        break;
    }
    return withProblem(reached, translate("WindowsPortDirections",
                                          "not understood; connect the name again (right-click the port list)"));
}

ConnectMenu WindowsPortGuide::connectMenu(PortList list, const std::string& text) const
{
    const auto deviceName = deviceNameOfList(list, text, serialOffset_);
    if (!deviceName || !canConnect(list))
        return {};
    ConnectMenu menu{withArgs(translate("PortDirections", "Connect %1 to"), {portName(*deviceName)}), {}, {}, {}, {}};
    // Serial names: every serial port the computer has, any number.
    if (list == PortList::Serial) {
        std::vector<std::string> present;
        for (const SerialCommEntry& entry : inventory_.serialPorts())
            present.push_back(upper(entry.portName));
        std::sort(present.begin(), present.end(),
                  [](const std::string& a, const std::string& b) { return sortKey(a) < sortKey(b); });
        // Names are upper-cased already, so plain unique drops duplicates.
        present.erase(std::unique(present.begin(), present.end()), present.end());
        const std::vector<PortFriendlyName> friendlyNames = inventory_.friendlyNames();
        for (const std::string& port : present) {
            // Only names parsePortChoice reads back as a serial port are offered, the same test
            // connect applies.
            if (parsePortChoice(port).kind != ChoiceKind::SerialPort)
                continue;
            const std::string friendly = withoutPortName(friendlyNameOf(friendlyNames, port), port);
            menu.devices.push_back({friendly.empty() ? port : withDescription(port, friendly), port});
        }
    }
    // Every installed printer with its port; the window puts them under "Printer".
    for (const PrinterQueueEntry& printer : choices_->printers())
        menu.devices.push_back({printer.port.empty() ? printer.name : withDescription(printer.name, printer.port),
                                printerQueueChoice(printer.name)});
    return menu;
}

// Only what the open understands is kept; an empty target is "Default device".
void WindowsPortGuide::connect(PortList list, const std::string& text, const std::string& target) const
{
    const auto deviceName = deviceNameOfList(list, text, serialOffset_);
    if (!deviceName || !canConnect(list))
        return;
    const PortChoice choice = parsePortChoice(target);
    // A non-empty target the parser does not understand is dropped without a word; an empty one
    // clears the choice.
    if (!target.empty() && choice.kind == ChoiceKind::Unknown)
        return;
    // A serial port is kept as Windows spells it: "COM7".
    const std::string kept = choice.kind == ChoiceKind::SerialPort ? choice.value : target;
    // Stored under the DOS name ("COM5"), not under the typed text.
    choices_->choose(portName(*deviceName), kept);
}

std::string WindowsPortGuide::networkPrinterTarget(const std::string& host, const std::string& port) const
{
    return networkPrinterLinkFor(host, port);
}

std::string WindowsPortGuide::notADeviceReason(const std::string&) const
{
    // Windows gives no reason here for any path.
    return {};
}
