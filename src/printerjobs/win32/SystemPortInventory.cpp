/*
 * Reads Windows' own lists without opening a port: name targets and SERIALCOMM through the
 * PortTables helpers, and friendly names by walking the present Ports class devices with SetupAPI,
 * pairing each device's PortName with its friendly name. Registry keys and device lists are owned
 * by unique_ptr with closing deleters, so every early return releases them. Wide registry text is
 * turned into UTF-8 on the way out.
 */
#include "SystemPortInventory.h"

#include "PortTables.h"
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
    // Other value types give empty text, which friendlyNames treats as no value.
    if (type != REG_SZ && type != REG_EXPAND_SZ)
        return {};
    // A trailing odd byte is dropped by the division.
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
}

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
    // The first call asks only for the size; its expected failure is ignored and a zero size means
    // no such property.
    DWORD size = 0;
    ::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, nullptr, 0, &size);
    if (size == 0)
        return {};
    std::vector<BYTE> data(size);
    if (!::SetupDiGetDeviceRegistryPropertyW(list, &device, property, &type, data.data(), size, &size))
        return {};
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
    std::string target = ::dosDeviceTarget(name);
    // An empty target means the name is not defined.
    if (target.empty())
        return std::nullopt;
    return target;
}

std::vector<SerialCommEntry> SystemPortInventory::serialPorts() const
{
    std::vector<SerialCommEntry> ports;
    for (auto& [device, name] : serialCommList())
        ports.push_back({std::move(device), std::move(name)});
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
    device.cbSize = sizeof device;
    // Enumeration ends when SetupDiEnumDeviceInfo fails past the last device; a device lacking a
    // port name or a friendly name is skipped.
    for (DWORD index = 0; ::SetupDiEnumDeviceInfo(opened, index, &device); ++index) {
        const std::wstring port = portNameOf(opened, device);
        const std::wstring friendly = deviceProperty(opened, device, SPDRP_FRIENDLYNAME);
        if (!port.empty() && !friendly.empty())
            names.push_back({toUtf8(port), toUtf8(friendly)});
    }
    return names;
}
