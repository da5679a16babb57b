/*
 * Prints the window's Prin text, repeated, on the resolved serial port through the MSComm control
 * and on the resolved parallel port through a device channel; when both resolve, both print in one
 * run. Each port then gets kFeedTailLines (6) line feeds.
 */
#include "PrintTest.h"

#include "AliasTable.h"
#include "DeviceChannel.h"
#include "PortTarget.h"
#include "RepeatCount.h"
#include "SerialLink.h"

#include <string>

namespace {

// The line counter is an int, wider than the 16-bit count, so a count of
// 32767 ends the loop normally instead of overflowing after the last line.
void printSerial(const WindowModel& window, MSComm& control, int portNumber, int repeatCount)
{
    SerialLink link = SerialLink::open(control, portNumber, handshakeChosen(window), window.Speed.text);
    // A repeat count of zero or less skips the lines, yet the six feeds below still go out.
    for (int line = 1; line <= repeatCount; ++line) {
        link.write(window.Prin.text);
        link.write("\n");
    }
    for (int feed = 0; feed < kFeedTailLines; ++feed)
        link.write("\n");
    link.close();
}

void printParallel(const WindowModel& window, const PrinterPorts& ports, const std::string& deviceName,
                   int repeatCount)
{
    DeviceChannel channel = DeviceChannel::open(ports.dosDevices, deviceName, ports.stallLimit);
    // Each line and its line feed go out in one text write, where the serial path writes them
    // separately.
    for (int line = 1; line <= repeatCount; ++line)
        channel.writeText(window.Prin.text + "\n");
    for (int feed = 0; feed < kFeedTailLines; ++feed)
        channel.write("\n");
    channel.close();
}

} // namespace

Handshake handshakeChosen(const WindowModel& window)
{
    return window.Hand.enabled && window.Hand.selected ? Handshake::RtsCts : Handshake::None;
}

void runPrintTest(const WindowModel& window, const PrinterPorts& ports, MSComm& control)
{
    // Redefined at every print, before the serial name is resolved.
    defineAliases(ports.dosDevices);
    const int repeatCount = parseRepeatCount(window.Turn.text);
    if (const auto serial = resolveSerial(window.Port.text, window.Port.shown, ports.serialOffset))
        printSerial(window, control, serial->portNumber, repeatCount);
    if (const auto parallel = resolveParallel(window.LPort.text, window.LPort.shown))
        printParallel(window, ports, parallel->deviceName, repeatCount);
}
