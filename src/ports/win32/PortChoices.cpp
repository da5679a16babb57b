/*
 * Keeps, for each port name, what the operator connected it to, as a string value under the
 * current user's registry key. When a port is opened, chosenRoute turns that stored choice into a
 * route: a serial port to open by name, or a writer of its own for a printer queue or a network
 * printer. installedPrinters lists the local and connected printers with their ports.
 */
#include "PortChoices.h"

#include "NetworkAddress.h"
#include "PortChoice.h"
#include "PortNames.h"
#include "PrinterQueue.h"
#include "Translation.h"
#include "WideText.h"
#include "WinSpooler.h"
#include "WinsockPrinter.h"

#include <windows.h>

std::string storedPortChoice(const std::string& name)
{
    wchar_t data[1024];
    // One character short of the array, leaving room for the terminator. A missing value, a value
    // of another type or a longer string gives an empty choice.
    DWORD bytes = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kPortChoicesKey, toWide(name).c_str(), RRF_RT_REG_SZ, &type, data, &bytes)
        != ERROR_SUCCESS)
        return {};
    return toUtf8(data);
}

void storePortChoice(const std::string& name, const std::string& choice)
{
    HKEY key = nullptr;
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kPortChoicesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                                     nullptr);
    if (status == ERROR_SUCCESS) {
        const std::wstring value = toWide(name);
        // An empty choice removes the value, and a value already absent counts as removed.
        if (choice.empty()) {
            status = RegDeleteValueW(key, value.c_str());
            if (status == ERROR_FILE_NOT_FOUND)
                status = ERROR_SUCCESS;
        } else {
            const std::wstring data = toWide(choice);
            // The size in bytes includes the terminating NUL.
            status = RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                    DWORD((data.size() + 1) * sizeof(wchar_t)));
        }
        RegCloseKey(key);
    }
    // A failure to create the key, or to delete or set the value, ends here with the system's
    // wording.
    if (status != ERROR_SUCCESS)
        throw Failure(FailureKind::Other,
                      withArgs(translate("PortChoices", "Could not keep what %1 is connected to: %2."),
                               {name, systemReason(DWORD(status))}));
}

std::vector<InstalledPrinter> installedPrinters()
{
    std::vector<InstalledPrinter> printers;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    // The first call only reports the bytes needed; if none are needed, there is no printer to
    // list.
    EnumPrintersW(flags, nullptr, 2, nullptr, 0, &needed, &count);
    if (needed == 0)
        return printers;
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 2, buffer.data(), needed, &needed, &count))
        return printers;
    // count level-2 records start the buffer; a null name or port becomes an empty string.
    const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        printers.push_back({toUtf8(info[i].pPrinterName ? info[i].pPrinterName : L""),
                            toUtf8(info[i].pPortName ? info[i].pPortName : L"")});
    return printers;
}

ChosenRoute chosenRoute(std::string_view deviceName, std::chrono::milliseconds stallLimit)
{
    const std::string name = portName(deviceName);
    // A name that cannot be chosen, or one with no stored choice, gives a value-initialised route.
    if (!isChoosablePortName(name))
        return {};
    const std::string stored = storedPortChoice(name);
    if (stored.empty())
        return {};
    const PortChoice choice = parsePortChoice(stored);
    const HostDevice place{std::string(deviceName), choiceDestination(choice)};
    switch (choice.kind) {
    case ChoiceKind::SerialPort:
        // Only a serial choice leaves the writer null; its value names the port to open instead.
        return {choice.value, place.hostPath, nullptr};
    case ChoiceKind::PrinterQueue:
        // One raw job on the system's spooler; it cancels itself if unfinished.
        return {{}, place.hostPath,
                std::make_unique<PrinterQueueJob>(std::make_unique<WinSpooler>(),
                                                  QueuePlace{portName(place.deviceName), choice.value}, stallLimit)};
    case ChoiceKind::NetworkPrinter: {
        // Named in a failure as on Linux, by its link: "socket://192.168.1.50:9100".
        const HostDevice printer{place.deviceName, std::string(kNetworkPrinterScheme) + place.hostPath};
        return {{}, printer.hostPath, std::make_unique<WinsockPrinter>(printer, choice.value, stallLimit)};
    }
    case ChoiceKind::Unknown:
        break;
    }
    // A stored choice of unknown kind ends here; throwDeviceProblem never returns, so no route
    // follows it.
    throwDeviceProblem(FailureKind::Other, DeviceStep::Open, place,
                       translate("PortChoices", "what the name is connected to is not understood"),
                       translate("PortChoices", "Connect the name again from the window (right-click the port list)."));
}
