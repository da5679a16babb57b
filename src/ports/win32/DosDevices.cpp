// DosDevices on Windows: the system's own DOS device namespace.
#include "DosDevices.h"

#include <string>
#include <windows.h>

DosDevices DosDevices::forCurrentUser()
{
    return DosDevices();
}

bool DosDevices::define(unsigned flags, std::string_view name, std::string_view targetPath) const
{
    return DefineDosDeviceA(flags, std::string(name).c_str(), std::string(targetPath).c_str()) != 0;
}
