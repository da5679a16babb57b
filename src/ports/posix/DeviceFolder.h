// DeviceFolder: the program's own table of DOS device names on Linux, a
// folder of entries named com1 ... com8, lpt1, lpt2, normally symbolic links
// to host devices.
//
//   forCurrentUser()  $XDG_CONFIG_HOME/kestrova-px9/dosdevices (absolute), else
//                     ~/.config/..., and /tmp/kestrova-px9-<uid>/dosdevices
//                     only without a usable home
//   ensureTrusted()   creates what is missing (0700); says why the folder
//                     cannot be trusted, or nothing when it can
//   link(name, path)  points an entry at a host path, replacing it atomically
//   locate(name)      the host device a name such as "COM1" or "lpt1:" reaches
#pragma once

#include "DosDevices.h"
#include "HostDevice.h"
#include "PortNames.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class DeviceFolder {
public:
    // baseVariable: the environment variable that chose where the folder
    // lives, named in the failure text when that place is unusable.
    explicit DeviceFolder(std::filesystem::path path, std::string baseVariable = {});
    static DeviceFolder forCurrentUser();

    const std::filesystem::path& path() const { return path_; }
    std::optional<FolderProblem> ensureTrusted() const;
    bool link(std::string_view name, const std::string& hostPath) const;
    HostDevice locate(std::string_view deviceName) const;

    // The folder is Linux's table of DOS device names.
    operator DosDevices() const;

private:
    std::filesystem::path path_;
    std::string baseVariable_;
};

struct DosDevices::State {
    DeviceFolder folder;
};

inline DeviceFolder::operator DosDevices() const
{
    return DosDevices(std::make_shared<const DosDevices::State>(DosDevices::State{*this}));
}

// The host's own device for a name without an entry: com1-com4 are
// /dev/ttyS0-3; lpt1/lpt2 are /dev/lp0/1 where the machine has them, else
// the USB printers /dev/usb/lp0/1; empty for any other name.
std::string defaultHostPath(std::string_view deviceName);

// The machine's serial port of a unit: 0 -> /dev/ttyS0.
std::string serialNode(int unit);
