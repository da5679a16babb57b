/*
 * Turns a failed step on a port into a Failure whose text composeFailureText builds. portFailure
 * first sets time-outs aside as stalls. For everything else, diagnose picks a failure kind and an
 * operator hint from the step, whether the port is a network printer, and the error code;
 * systemReason supplies the system's own wording. deviceProblem covers failures that have no error
 * code and takes the kind and reason from its caller.
 */
#include "DeviceError.h"

#include "MissingPortText.h"
#include "NetworkAddress.h"
#include "PortChoice.h"
#include "PortFile.h"
#include "PortNames.h"
#include "PortTables.h"
#include "Translation.h"
#include "WideText.h"

#include <algorithm>
#include <system_error>

namespace {

FailedPort failedPort(const HostDevice& port)
{
    return {port.deviceName, port.hostPath, portKindOf(port.deviceName), isNetworkPrinter(port.hostPath)};
}

// An alias is spelled as Windows names it: "COM6".
std::string aliasSpelling(const HostDevice& port)
{
    return portName(port.deviceName);
}

// Decided by the prefix of the Windows spelling alone, so any name that portName spells beginning
// with "COM" counts.
bool isComPort(const HostDevice& port)
{
    return portName(port.deviceName).starts_with("COM");
}

// The COM port a failed name misses, and how to get it: the COM ports the
// computer has (present) and how to give one the number wanted.
// (px9tester's aliases get their own hint from the printer tests.)
std::string missingComPortHint(const HostDevice& port, const std::vector<std::string>& present)
{
    // A name connected to another serial port ("COM1" to "COM7") misses that one.
    const bool connected = parsePortChoice(port.hostPath).kind == ChoiceKind::SerialPort;
    // Example: a name whose stored choice is the serial port "COM7" misses COM7; a name with any
    // other kind of choice is taken to miss the port its own device name spells.
    const std::string missing = connected ? port.hostPath : portName(port.deviceName);
    // A missing port that the computer does list has gone away while in use rather than being
    // absent, so it gets the device-gone hint.
    if (std::find(present.begin(), present.end(), missing) != present.end())
        return deviceGoneHint();
    const std::string clause = sentenceStart(missingPortClause(missing, present));
    if (present.empty())
        return withArgs(translate("PortError", "%1: connect the printer's serial cable or USB serial adapter and "
                                               "install its driver."),
                        {clause});
    return withArgs(translate("PortError", "%1. Device Manager can give a port the number COM1, COM2, COM3 or COM4: "
                                           "Ports (COM & LPT), the port's Properties, Port Settings, Advanced, COM "
                                           "Port Number."),
                    {clause});
}

struct Diagnosis {
    FailureKind kind = FailureKind::Other;
    std::string hint;
};

NetworkFault networkFault(DWORD error)
{
    switch (error) {
    case WSAECONNREFUSED:
        return NetworkFault::Refused;
    case WSAEHOSTUNREACH:
    case WSAENETUNREACH:
        return NetworkFault::Unreachable;
    case WSAECONNRESET:
    case WSAECONNABORTED:
    case WSAEDISCON:
    case WSAESHUTDOWN:
        return NetworkFault::Closed;
    default:
        return NetworkFault::None;
    }
}

// A network printer: one that cannot be reached, or that closed the
// connection before the end of the job.
Diagnosis diagnoseNetwork(DeviceStep step, DWORD error)
{
    const NetworkFault fault = networkFault(error);
    // While connecting, every error is reported as unreachable; the fault only changes the hint.
    if (step == DeviceStep::Connect)
        return {FailureKind::NetworkUnreachable, networkHint(fault)};
    // Once a connection exists, only a closed connection means the printer went away; any other
    // fault there is Other.
    return {fault == NetworkFault::Closed ? FailureKind::DeviceGone : FailureKind::Other, networkHint(fault)};
}

Diagnosis diagnose(DeviceStep step, const HostDevice& port, DWORD error)
{
    // Network printers are judged by their Winsock meaning alone, so the file error codes below
    // never apply to them.
    if (step == DeviceStep::Connect || isNetworkPrinter(port.hostPath))
        return diagnoseNetwork(step, error);
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        // A COM port is opened for one program at a time; Windows refuses
        // a second with "access denied".
        if ((step == DeviceStep::Open || step == DeviceStep::Lock)
            && (isComPort(port) || error == ERROR_SHARING_VIOLATION))
            return {FailureKind::InUse, {}};
        return {FailureKind::Permission, {}};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_UNIT:
        // These codes mean a missing port only while opening; at other steps they fall through to
        // Other with no hint.
        if (step != DeviceStep::Open)
            break;
        if (isComPort(port))
            return {FailureKind::NotFound, missingComPortHint(port, serialPortNames())};
        return {FailureKind::NotFound,
                withArgs(translate("PortError", "This computer has no %1."), {portName(port.deviceName)})};
    case ERROR_OUT_OF_PAPER:
        return {FailureKind::OutOfPaper, outOfPaperHint()};
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
    case ERROR_DEVICE_REMOVED:
    case ERROR_GEN_FAILURE:
    case ERROR_NOT_READY:
    case ERROR_BAD_COMMAND:
    case ERROR_OPERATION_ABORTED:
        return {FailureKind::DeviceGone, deviceGoneHint()};
    default:
        break;
    }
    return {};
}

} // namespace

std::string systemReason(DWORD error)
{
    wchar_t* buffer = nullptr;
    // The system allocates the buffer, which is freed just below. Language 0 leaves the choice to
    // the system's lookup order, and the width-mask flag drops the message's own line breaks.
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
    // Example: "Access is denied.\r\n" for code 5 is trimmed to "Access is denied" and gives
    // "Access is denied (error 5)"; with no message text the result is "error 5".
    if (text.empty())
        return withArgs(translate("PortError", "error %1"), {code});
    return withArgs(translate("PortError", "%1 (error %2)"), {toUtf8(text), code});
}

Failure portFailure(DeviceStep step, const HostDevice& port, DWORD error, std::chrono::milliseconds stallLimit)
{
    const std::error_code code(int(error), std::system_category());
    // A socket's own time-out is no progress too, as on Linux.
    const bool timedOut = error == kStalledError || error == WSAETIMEDOUT;
    // A stall skips diagnose, so it carries no hint whatever the step or port.
    const Diagnosis diagnosis = timedOut ? Diagnosis{FailureKind::Stalled, {}} : diagnose(step, port, error);
    const DeviceFailure failure{step, diagnosis.kind, timedOut, int(error), systemReason(error), diagnosis.hint};
    return Failure(failure.kind, composeFailureText(failure, failedPort(port), aliasSpelling(port), stallLimit),
                   code);
}

void throwDeviceFailure(DeviceStep step, const HostDevice& port, DWORD error, std::chrono::milliseconds stallLimit)
{
    throw portFailure(step, port, error, stallLimit);
}

Failure deviceProblem(FailureKind kind, DeviceStep step, const HostDevice& port, const std::string& reason,
                      const std::string& hint)
{
    // With no error code, the failure is not timed out and has number 0, so the text rests on the
    // caller's reason and hint.
    const DeviceFailure failure{step, kind, false, 0, reason, hint};
    return Failure(kind, composeFailureText(failure, failedPort(port), aliasSpelling(port), kDefaultStallLimit));
}

void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& port, const std::string& reason,
                        const std::string& hint)
{
    throw deviceProblem(kind, step, port, reason, hint);
}
