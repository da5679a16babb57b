#include "DeviceFolder.h"

#include <string>

namespace {

std::string hostPathOfRawTarget(std::string_view raw)
{
    constexpr std::string_view prefix = "\\Device\\Serial";
    if (!raw.starts_with(prefix) || raw.size() != prefix.size() + 1)
        return {};
    const char unit = raw.back();
    if (unit < '0' || unit > '3')
        return {};
    return "/dev/ttyS" + std::string(1, unit);
}

} // namespace

DosDevices DosDevices::forCurrentUser()
{
    return DeviceFolder::forCurrentUser();
}

// Only raw kernel serial paths (\Device\SerialK -> /dev/ttySK) are understood.
bool DosDevices::define(unsigned flags, std::string_view name, std::string_view targetPath) const
{
    if (flags != kRawTargetPath)
        return false;
    const std::string hostPath = hostPathOfRawTarget(targetPath);
    return !hostPath.empty() && state().folder.link(name, hostPath);
}
