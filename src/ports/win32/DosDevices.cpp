// DosDevices on Windows: the system's own DOS device namespace, which
// DefineDosDeviceA changes for the whole logon session.
#include "DosDevices.h"

#include <string>
#include <windows.h>

struct DosDevices::State {};

DosDevices DosDevices::forCurrentUser()
{
    return DosDevices(std::make_shared<const State>());
}

bool DosDevices::define(unsigned flags, std::string_view name, std::string_view targetPath) const
{
    return DefineDosDeviceA(flags, std::string(name).c_str(), std::string(targetPath).c_str()) != 0;
}
