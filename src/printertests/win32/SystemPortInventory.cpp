/*
 * Reads this computer's port tables for the Windows port guide: DOS device definitions through
 * QueryDosDeviceW, the registry's SERIALCOMM map of serial device names to COM names, and the
 * Setup API's present Ports class devices for friendly names. Nothing is cached; each call reads
 * the tables again, and the small RAII holders close every registry key and device list on each
 * return path.
 */
#include "SystemPortInventory.h"

#include "WideText.h"

#include <windows.h>

#include <initguid.h>  // defines GUID_DEVCLASS_PORTS here rather than only declaring it
#include <devguid.h>
#include <setupapi.h>

#include <memory>
#include <type_traits>

namespace {

// A REG_SZ value's text up to its first NUL (a registry string need not end in one).
std::wstring registryText(const std::vector<BYTE>& data, DWORD type)
{
    // Other value types give an empty string; REG_EXPAND_SZ text comes back with its variables
    // unexpanded.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return {};
    // An odd byte count loses its last byte: 9 bytes make 4 characters.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    // With no NUL, find gives npos and the whole text is kept.
    return text.substr(0, text.find(L'\0'));
}

// Deleter that lets a unique_ptr own a registry key, so each early return closes it.
struct KeyCloser {
    void operator()(HKEY key) const { ::RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

struct DeviceListCloser {
    void operator()(HDEVINFO list) const { ::SetupDiDestroyDeviceInfoList(list); }
};
using DeviceList = std::unique_ptr<void, DeviceListCloser>;

std::wstring deviceProperty(HDEVINFO list, SP_DEVINFO_DATA& device, DWORD property)
{
    DWORD type = 0;
    // The first call only asks for the size; its failure is expected and ignored, and a size of 0
    // means the property is absent.
    DWORD size = 0;
    ::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<BYTE> data(size);
    if (!::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, data.data(), size, &size))
        return {};
    // Trimmed to what the second call actually wrote.
    data.resize(size);
    return registryText(data, type);
}

// The PortName value of a device's hardware key: "COM3", "LPT1".
std::wstring portNameOf(HDEVINFO list, SP_DEVINFO_DATA& device)
{
    const HKEY opened = ::SetupDiOpenDevRegKey(list, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    // This call signals failure with INVALID_HANDLE_VALUE, not a null key.
    if (opened == INVALID_HANDLE_VALUE)
        return {};
    const Key key(opened);
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key.get(), L"PortName", nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size == 0)
        return {};
    std::vector<BYTE> data(size);
    if (::RegQueryValueExW(key.get(), L"PortName", nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size);
    return registryText(data, type);
}

} // namespace

std::optional<std::string> SystemPortInventory::dosDeviceTarget(const std::string& name) const
{
    const std::wstring wideName = toWide(name);
    // Every definition of the name, newest first, each ending in a NUL.
    std::vector<wchar_t> targets(1024);
    for (;;) {
        const DWORD length = ::QueryDosDeviceW(wideName.c_str(), targets.data(), DWORD(targets.size()));
        if (length > 0)
            return toUtf8(targets.data());
        // Only a too-small buffer is retried: 1024, 4096, 16384, then 65536 characters; failing at
        // 65536, or any other error such as an undefined name, gives no target.
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || targets.size() >= 65536)
            return std::nullopt;
        targets.resize(targets.size() * 4);
    }
}

std::vector<SerialCommEntry> SystemPortInventory::serialPorts() const
{
    std::vector<SerialCommEntry> ports;
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE, &opened)
        != ERROR_SUCCESS)
        return ports;
    const Key key(opened);
    DWORD valueCount = 0;
    DWORD longestName = 0;
    DWORD longestData = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount,
                           &longestName, &longestData, nullptr, nullptr)
        != ERROR_SUCCESS)
        return ports;
    for (DWORD index = 0; index < valueCount; ++index) {
        // The key's longest name excludes its NUL, hence the extra character; the data buffer gets
        // a spare character's room too.
        std::vector<wchar_t> name(longestName + 1);
        std::vector<BYTE> data(longestData + sizeof(wchar_t));
        DWORD nameLength = DWORD(name.size());
        DWORD dataSize = DWORD(data.size());
        DWORD type = 0;
        // A value that cannot be read, for example one removed since the count was taken, is
        // skipped.
        if (::RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type, data.data(), &dataSize)
            != ERROR_SUCCESS)
            continue;
        data.resize(dataSize);
        const std::wstring port = registryText(data, type);
        if (!port.empty())
            ports.push_back({toUtf8(std::wstring_view(name.data(), nameLength)), toUtf8(port)});
    }
    return ports;
}

std::vector<PortFriendlyName> SystemPortInventory::friendlyNames() const
{
    std::vector<PortFriendlyName> names;
    const HDEVINFO opened = ::SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (opened == INVALID_HANDLE_VALUE)
        return names;
    const DeviceList list(opened);
    SP_DEVINFO_DATA device{};
    // cbSize must be set before enumeration or the Setup API rejects the structure.
    device.cbSize = sizeof device;
    // Enumeration stops at the first index the Setup API cannot return, which ends the list.
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(opened, index, &device); ++index) {
        const std::wstring port = portNameOf(opened, device);
        const std::wstring friendly = deviceProperty(opened, device, SPDRP_FRIENDLYNAME);
        if (!port.empty() && !friendly.empty())
            names.push_back({toUtf8(port), toUtf8(friendly)});
    }
    return names;
}
