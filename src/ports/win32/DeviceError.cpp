#include "DeviceError.h"

#include "AliasTable.h"
#include "PortChoice.h"
#include "PortNames.h"
#include "PortTables.h"
#include "Translation.h"
#include "WideText.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace {

// The alias table's row for a name, or nullptr: px9tester opens its COM1 to
// COM4 through COM5 to COM8.
const AliasEntry* aliasOf(const std::string& upper)
{
    for (const AliasEntry& alias : kAliasTable)
        if (alias.name == upper)
            return &alias;
    return nullptr;
}

// The port as the window names it: "COM2", or "COM2 through COM6".
std::string portLabel(const HostDevice& port)
{
    const std::string upper = portName(port.deviceName);
    if (aliasOf(upper) == nullptr)
        return upper;
    const std::string windowName = "COM" + std::to_string(upper[3] - '0' - 4);
    return withArgs(translate("PortError", "%1 through %2"), {windowName, upper});
}

std::string failedStep(DeviceStep step, const HostDevice& port)
{
    return withArgs(failedStepPattern(step), {portLabel(port), port.hostPath});
}

std::string reasonSentence(const std::string& reason)
{
    return withArgs(translate("DeviceError", "%1."), {reason});
}

std::string secondsText(std::chrono::milliseconds limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(limit).count());
    return text;
}

bool isComPort(const HostDevice& port)
{
    return portName(port.deviceName).starts_with("COM");
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        //: Between the ports of a list: "COM3, COM7".
        text += (text.empty() ? "" : translate("PortError", ", ")) + name;
    return text;
}

// The COM ports the computer has, and how to give one the number wanted.
// (px9tester's aliases get their own hint from the printer tests.)
std::string missingComPortHint(const HostDevice& port)
{
    // A name connected to another serial port ("COM1" to "COM7") misses that one.
    const bool connected = parsePortChoice(port.hostPath).kind == ChoiceKind::SerialPort;
    const std::string upper = connected ? port.hostPath : portName(port.deviceName);
    const std::vector<std::string> present = serialPortNames();
    if (std::find(present.begin(), present.end(), upper) != present.end())
        return translate("DeviceError",
                         "The device is gone or nothing is attached to it: check that it is plugged in and switched on.");
    if (present.empty())
        return withArgs(translate("PortError", "This computer has no %1 and no other COM port: connect the printer's "
                                               "serial cable or USB serial adapter and install its driver."),
                        {upper});
    return withArgs(translate("PortError", "This computer has no %1; its COM ports are %2. Device Manager can give "
                                           "a port the number COM1, COM2, COM3 or COM4: Ports (COM & LPT), the "
                                           "port's Properties, Port Settings, Advanced, COM Port Number."),
                    {upper, joined(present)});
}

struct Diagnosis {
    FailureKind kind = FailureKind::Other;
    std::string hint;
};

Diagnosis diagnose(DeviceStep step, const HostDevice& port, DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        // A COM port is opened for one program at a time; Windows refuses
        // a second with "access denied".
        if ((step == DeviceStep::Open || step == DeviceStep::Lock) && (isComPort(port) || error == ERROR_SHARING_VIOLATION))
            return {FailureKind::InUse,
                    translate("DeviceError", "The port is in use by another program. Close the other program (a "
                                             "terminal, a modem manager or a print spooler) and try again.")};
        return {FailureKind::Permission, {}};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
        if (step != DeviceStep::Open)
            break;
        if (isComPort(port))
            return {FailureKind::NotFound, missingComPortHint(port)};
        return {FailureKind::NotFound,
                withArgs(translate("PortError", "This computer has no %1."), {portName(port.deviceName)})};
    case ERROR_OUT_OF_PAPER:
        return {FailureKind::OutOfPaper, translate("DeviceError", "The printer is out of paper: load paper and try again.")};
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_REMOVED:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_OPERATION_ABORTED:
        return {FailureKind::DeviceGone,
                translate("DeviceError",
                          "The device is gone or nothing is attached to it: check that it is plugged in and switched on.")};
    default:
        break;
    }
    return {};
}

} // namespace

std::string systemReason(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length ? std::wstring(buffer, length) : std::wstring();
    LocalFree(buffer);
    // The sentence is closed by the failure text, in the operator's language.
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.' || text.back() == L'\x3002'
                             || text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
    const std::string code = std::to_string(error);
    if (text.empty())
        return withArgs(translate("PortError", "error %1"), {code});
    return withArgs(translate("PortError", "%1 (error %2)"), {toUtf8(text), code});
}

Failure portFailure(DeviceStep step, const HostDevice& port, DWORD error, std::chrono::milliseconds stallLimit)
{
    const std::error_code code(int(error), std::system_category());
    // A parallel port has no handshake setting to check.
    if (error == kStalledError && !isComPort(port))
        return Failure(FailureKind::Stalled,
                      failedStep(step, port)
                          + withArgs(translate("DeviceError", "The printer accepted no data for %1 seconds. Check "
                                                              "that it is switched on, has paper and that the cable "
                                                              "is in."),
                                     {secondsText(stallLimit)}),
                      code);
    if (error == kStalledError)
        return Failure(FailureKind::Stalled,
                      failedStep(step, port)
                          + withArgs(translate("DeviceError", "The printer accepted no data for %1 seconds. Check "
                                                              "that it is switched on, has paper, that the cable is "
                                                              "in, and that the handshake setting matches the "
                                                              "printer."),
                                     {secondsText(stallLimit)}),
                      code);
    const Diagnosis diagnosis = diagnose(step, port, error);
    if (diagnosis.kind == FailureKind::InUse)
        return Failure(diagnosis.kind, failedStep(step, port) + diagnosis.hint, code);
    return Failure(diagnosis.kind,
                  failedStep(step, port) + reasonSentence(systemReason(error))
                      + (diagnosis.hint.empty() ? "" : "\n" + diagnosis.hint),
                  code);
}

void throwPortFailure(DeviceStep step, const HostDevice& port, DWORD error, std::chrono::milliseconds stallLimit)
{
    throw portFailure(step, port, error, stallLimit);
}

void throwPortProblem(DeviceStep step, const HostDevice& port, FailureKind kind, const std::string& reason,
                      const std::string& hint)
{
    throw Failure(kind, failedStep(step, port) + reasonSentence(reason) + (hint.empty() ? "" : "\n" + hint));
}
