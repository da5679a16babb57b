/*
 * Reads the computer's serial ports from the SERIALCOMM registry key. Each value there is one
 * port: its name is the device and its string is the COM name. serialPortNames hands the COM names
 * on, sorted by their number, while dosDeviceTarget asks the DOS name space instead. When the key
 * cannot be opened, the lists are empty.
 */
#include "PortTables.h"

#include "DosNameSpace.h"
#include "WideText.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <windows.h>

namespace {

// COM10 after COM9: by number, then by name for anything else.
int portNumber(const std::string& name)
{
    // "COM10" gives 10, so COM2 (2) sorts before it, where plain text order would not; "COM",
    // "LPT1" or "COMX" give 0 and fall back to name order.
    return name.size() > 3 && name.compare(0, 3, "COM") == 0 ? std::atoi(name.c_str() + 3) : 0;
}

} // namespace

std::vector<std::pair<std::string, std::string>> serialCommList()
{
    std::vector<std::pair<std::string, std::string>> ports;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0;; ++index) {
        wchar_t valueName[256];
        DWORD valueNameLength = 256;
        wchar_t data[64];
        // One character is held back so that the terminator written below always fits, even when
        // the stored string has none.
        DWORD dataBytes = sizeof data - sizeof(wchar_t);
        DWORD type = 0;
        const LSTATUS status = RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                                             reinterpret_cast<BYTE*>(data), &dataBytes);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        if (status != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataBytes / sizeof(wchar_t)] = L'\0';
        ports.emplace_back(toUtf8(std::wstring_view(valueName, valueNameLength)), toUtf8(data));
    }
    RegCloseKey(key);
    return ports;
}

std::vector<std::string> serialPortNames()
{
    std::vector<std::string> names;
    for (const auto& [device, name] : serialCommList())
        names.push_back(name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::pair(portNumber(a), a) < std::pair(portNumber(b), b);
    });
    return names;
}

std::string dosDeviceTarget(std::string_view name)
{
    // The first of the name's targets is the one in use.
    const std::vector<std::string> targets = systemDosNameSpace().targets(name);
    return targets.empty() ? std::string() : targets.front();
}
