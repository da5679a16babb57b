#include "DeviceChannel.h"

#include "Cp936.h"

DeviceChannel DeviceChannel::open(const DosDevices& names, std::string_view deviceName,
                                  std::chrono::milliseconds stallLimit)
{
    return DeviceChannel(PortFile::open(names, deviceName, PortFile::Access::WriteOnly, stallLimit));
}

// The port is handed back as it was found, output processing included.
DeviceChannel::DeviceChannel(PortFile file) : file_(std::move(file))
{
    file_.keepBytesAsWritten();
}

void DeviceChannel::writeText(std::string_view utf8)
{
    file_.writeAll(encodeCp936(utf8));
}
