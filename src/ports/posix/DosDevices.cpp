#include "DeviceFolder.h"

DosDevices DosDevices::forCurrentUser()
{
    return DeviceFolder::forCurrentUser();
}

// Only raw kernel serial paths (\Device\SerialK -> /dev/ttySK) are understood.
bool DosDevices::define(unsigned flags, std::string_view name, std::string_view targetPath) const
{
    if (flags != kRawTargetPath)
        return false;
    const auto unit = rawSerialUnit(targetPath);
    return unit && state().folder.link(name, serialNode(*unit));
}
