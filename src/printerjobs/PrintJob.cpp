/*
 * Runs the print test: it defines the aliases, parses the repeat count once, then prints on the
 * serial target through MSComm and on the parallel target through a device channel. Both run,
 * serial first, when both are chosen.
 */
#include "PrintJob.h"

#include "AliasTable.h"
#include "DeviceChannel.h"
#include "RepeatCount.h"
#include "SerialAliasHint.h"
#include "SerialLink.h"

#include <string>

namespace {

// The line counter is an int, wider than the 16-bit count, so a count of
// 32767 ends the loop normally instead of overflowing after the last line.
void printSerial(const PrinterRequest& request, MSComm& control, const PortTarget& target, int repeatCount)
{
    // The whole serial session, from open to close, runs inside withSerialAliasHint for the
    // target's device name.
    withSerialAliasHint(target.deviceName, [&] {
        SerialLink link = SerialLink::open(control, target.portNumber, request.handshake, request.speedText);
        for (int line = 1; line <= repeatCount; ++line) {
            link.write(request.lineText);
            link.write("\n");
        }
        // The tail feeds are sent even when the repeat count yields no lines.
        for (int feed = 0; feed < kFeedTailLines; ++feed)
            link.write("\n");
        link.close();
    });
}

void printParallel(const PrinterRequest& request, const PrinterPorts& ports, const std::string& deviceName,
                   int repeatCount)
{
    DeviceChannel channel = DeviceChannel::open(ports.dosDevices, deviceName, ports.stallLimit);
    // Each repetition is one write of the line with its line feed, where the serial path uses two
    // writes.
    for (int line = 1; line <= repeatCount; ++line)
        channel.writeText(request.lineText + "\n");
    for (int feed = 0; feed < kFeedTailLines; ++feed)
        channel.write("\n");
    channel.close();
}

} // namespace

void runPrintTest(const PrinterRequest& request, const PrinterPorts& ports, MSComm& control)
{
    // The aliases are defined again before each test, as they are when the window loads.
    defineAliases(ports.dosDevices);
    // Parsed once, so both ports print the same number of lines.
    const int repeatCount = parseRepeatCount(request.repeatCountText);
    if (request.serial)
        printSerial(request, control, *request.serial, repeatCount);
    if (request.parallel)
        printParallel(request, ports, request.parallel->deviceName, repeatCount);
}
