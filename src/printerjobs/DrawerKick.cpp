#include "DrawerKick.h"

#include "DeviceChannel.h"
#include "SerialAliasHint.h"

#include <string>

namespace {

// Three writes: the command, the confirmation with its line feed, then a
// second line feed that pushes the line out of a line printer.
void sendDrawerStream(const PrinterPorts& ports, const std::string& deviceName)
{
    withSerialAliasHint(deviceName, [&] {
        DeviceChannel channel = DeviceChannel::open(ports.dosDevices, deviceName, ports.stallLimit);
        channel.write(kDrawerKick);
        channel.writeText(std::string(kDrawerConfirmation) + "\n");
        channel.write("\n");
        channel.close();
    });
}

} // namespace

void runCashDrawerTest(const PrinterRequest& request, const PrinterPorts& ports)
{
    if (request.serial)
        sendDrawerStream(ports, request.serial->deviceName);
    if (request.parallel)
        sendDrawerStream(ports, request.parallel->deviceName);
}
