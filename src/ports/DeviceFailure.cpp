/*
 * Builds the operator's failure text from a platform-neutral DeviceFailure and FailedPort. Every
 * sentence goes through translate, and withArgs fills its %n places. composeFailureText returns a
 * FailureText of headline, reason sentence and hint. A port in use, or one that timed out, gets a
 * sentence from this file in place of the system's reason and no hint. An alias port is named as
 * the COM port it stands for, followed by the alias and its target.
 */
#include "DeviceFailure.h"

#include "Translation.h"

#include <cstdio>

namespace {

std::string inUseText()
{
    return translate("DeviceError", "The port is in use by another program. Close the other program (a "
                                    "terminal, a modem manager or a print spooler) and try again.");
}

// A parallel port has no handshake setting to check; a network printer is
// waited for by its answers.
std::string stallText(DeviceStep step, const FailedPort& port, std::chrono::milliseconds limit)
{
    // The cases are checked in order: Connect, then any network port, then parallel and other
    // non-serial kinds, and finally serial. Only the serial text mentions the handshake setting.
    if (step == DeviceStep::Connect)
        return withArgs(translate("DeviceError", "The printer did not answer within %1 seconds: check the address, "
                                                 "that the printer is switched on and that it is on the network."),
                        {secondsText(limit)});
    if (port.network)
        return withArgs(translate("DeviceError", "The printer took no data for %1 seconds, or did not confirm the end "
                                                 "of the job within that time: check that it is ready and has paper, "
                                                 "and that it is still on the network."),
                        {secondsText(limit)});
    if (port.kind != PortKind::Serial)
        return withArgs(translate("DeviceError", "The printer accepted no data for %1 seconds. Check that it is "
                                                 "switched on, has paper and that the cable is in."),
                        {secondsText(limit)});
    return withArgs(translate("DeviceError", "The printer accepted no data for %1 seconds. Check that it is switched "
                                             "on, has paper, that the cable is in, and that the handshake setting "
                                             "matches the printer."),
                    {secondsText(limit)});
}

} // namespace

std::string failedStep(DeviceStep step, const FailedPort& port, const std::string& aliasSpelling)
{
    const auto unit = aliasUnit(port.deviceName);
    // A name that is not an alias is labelled by portName with its host path. An alias unit is
    // zero-based, so unit 1 (for "com6") gives "COM2" and "com6 → /dev/ttyS1".
    if (!unit)
        return withArgs(failedStepPattern(step), {portName(port.deviceName), port.hostPath});
    return withArgs(failedStepPattern(step),
                    {"COM" + std::to_string(*unit + 1), aliasSpelling + " \u2192 " + port.hostPath});
}

std::string reasonSentence(const std::string& reason)
{
    //: The end of a reason's sentence, such as the system's "No such file or directory".
    return withArgs(translate("DeviceError", "%1."), {reason});
}

FailureText composeFailureText(const DeviceFailure& failure, const FailedPort& port,
                               const std::string& aliasSpelling, std::chrono::milliseconds stallLimit)
{
    const std::string headline = failedStep(failure.step, port, aliasSpelling);
    // InUse is checked before timedOut, so a failure that is both reads as in use. Neither of
    // these texts carries the record's hint.
    if (failure.kind == FailureKind::InUse)
        return {headline, inUseText(), {}};
    if (failure.timedOut)
        return {headline, stallText(failure.step, port, stallLimit), {}};
    return {headline, reasonSentence(failure.reason), failure.hint};
}

std::string networkHint(NetworkFault fault)
{
    switch (fault) {
    case NetworkFault::Refused:
        return translate("DeviceError", "Nothing takes print jobs at that address and port: check that the printer "
                                         "is switched on and that the port is right (9100 on most receipt printers).");
    case NetworkFault::Unreachable:
        return translate("DeviceError", "The network cannot reach that address: check the address and the network "
                                         "settings.");
    case NetworkFault::Closed:
        return translate("DeviceError", "The printer closed the connection before it had read the whole job: check "
                                         "that it is ready and has paper, and try again.");
    case NetworkFault::None:
        break;
    }
    // None, or a value outside the enum, gives an empty hint.
    return {};
}

std::string deviceGoneHint()
{
    return translate("DeviceError",
                     "The device is gone or nothing is attached to it: check that it is plugged in and switched on.");
}

std::string outOfPaperHint()
{
    return translate("DeviceError", "The printer is out of paper: load paper and try again.");
}

std::string secondsText(std::chrono::milliseconds limit)
{
    char text[32];
    // %g drops trailing zeros: 2000 ms gives "2", 2500 ms gives "2.5".
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(limit).count());
    return text;
}
