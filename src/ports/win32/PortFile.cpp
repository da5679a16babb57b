// PortFile on Windows: a COM or LPT port opened by its DOS device name with
// CreateFileA, for this program alone (no sharing). Writes are overlapped
// and bounded: on a serial port its write time-out (COMMTIMEOUTS) ends a
// write that makes no progress; on any other device a wait with a limit
// does, and the write is then cancelled. Windows translates no byte, so the
// bytes arrive as written.
#include "PortFile.h"

#include "DosDevices.h"
#include "PortError.h"
#include "PortNames.h"
#include "PulsedWait.h"
#include "SystemPorts.h"
#include "Translation.h"
#include "WaitPulse.h"

#include <algorithm>
#include <chrono>
#include <windows.h>

namespace {

// Bytes handed to one WriteFile call.
constexpr std::size_t kWriteChunk = 4096;
// How often the drain looks at the output queue.
constexpr DWORD kDrainPollMilliseconds = 20;
// A serial write ends by its own time-out; the wait for it is a backstop.
constexpr std::chrono::milliseconds kSerialWaitMargin = std::chrono::seconds(5);

// What a DOS device name reaches in the system's namespace, such as
// "\Device\Serial0"; the Win32 device path where the name is not defined.
std::string hostPathOf(std::string_view deviceName)
{
    const std::string name = portName(deviceName);
    const std::string target = dosDeviceTarget(name);
    return target.empty() ? "\\\\.\\" + name : target;
}

DWORD milliseconds(std::chrono::milliseconds duration)
{
    return DWORD(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 1, MAXDWORD - 1));
}

bool usesRtsCts(Handshake handshake)
{
    return handshake == Handshake::RtsCts || handshake == Handshake::RtsCtsXOnXOff;
}

bool usesXOnXOff(Handshake handshake)
{
    return handshake == Handshake::XOnXOff || handshake == Handshake::RtsCtsXOnXOff;
}

BYTE parityCode(char parity)
{
    return parity == 'E' ? EVENPARITY : parity == 'O' ? ODDPARITY : NOPARITY;
}

// The line settings as a DCB, field by field, over what the port had.
DCB lineDcb(DCB dcb, const LineSettings& settings)
{
    const bool rtsCts = usesRtsCts(settings.handshake);
    const bool xOnXOff = usesXOnXOff(settings.handshake);
    dcb.BaudRate = DWORD(settings.bitsPerSecond);
    dcb.fBinary = TRUE;
    dcb.fParity = settings.parity != 'N';
    dcb.Parity = parityCode(settings.parity);
    dcb.ByteSize = BYTE(settings.dataBits);
    dcb.StopBits = settings.stopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    // RTS/CTS: output waits for CTS, RTS says when this side can take data.
    dcb.fOutxCtsFlow = rtsCts;
    dcb.fRtsControl = rtsCts ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fDsrSensitivity = FALSE;
    dcb.fOutX = xOnXOff;
    dcb.fInX = xOnXOff;
    dcb.fTXContinueOnXoff = TRUE;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    dcb.XonLim = 128;
    dcb.XoffLim = 128;
    dcb.fErrorChar = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE;
    return dcb;
}

} // namespace

struct PortFile::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    HANDLE written = nullptr;  // the event of the write in progress
    PortPlace place;
    std::chrono::milliseconds stallLimit{};
    bool serial = false;
    // Where the next byte goes: an overlapped write to a file (a stand-in
    // for a printer) names its place; a device takes no notice of it.
    ULONGLONG position = 0;
    bool timeoutsChanged = false;
    COMMTIMEOUTS previousTimeouts{};

    ~State()
    {
        // After a failure: whatever is still queued goes, nothing waits.
        if (serial && handle != INVALID_HANDLE_VALUE)
            PurgeComm(handle, PURGE_TXABORT | PURGE_TXCLEAR);
        release();
    }

    // The port's time-outs as they were, then the port is let go.
    bool release()
    {
        bool released = true;
        if (timeoutsChanged)
            SetCommTimeouts(handle, &previousTimeouts);
        timeoutsChanged = false;
        if (handle != INVALID_HANDLE_VALUE)
            released = CloseHandle(handle) != 0;
        handle = INVALID_HANDLE_VALUE;
        if (written)
            CloseHandle(written);
        written = nullptr;
        return released;
    }

    [[noreturn]] void fail(DeviceStep step, DWORD error) const { throwPortFailure(step, place, error, stallLimit); }
    [[noreturn]] void failLast(DeviceStep step) const { fail(step, GetLastError()); }

    // Writes return at once when nothing moves for the stall limit; reads
    // (none are made) return at once.
    void boundWrites()
    {
        if (!GetCommTimeouts(handle, &previousTimeouts))
            failLast(DeviceStep::Configure);
        COMMTIMEOUTS bounded{};
        bounded.ReadIntervalTimeout = MAXDWORD;
        bounded.WriteTotalTimeoutConstant = milliseconds(stallLimit);
        if (!SetCommTimeouts(handle, &bounded))
            failLast(DeviceStep::Configure);
        timeoutsChanged = true;
    }

    // One WriteFile call; how many bytes it took, 0 when none moved within
    // the stall limit.
    DWORD writeSome(const char* bytes, DWORD size)
    {
        OVERLAPPED overlapped{};
        overlapped.hEvent = written;
        overlapped.Offset = DWORD(position);
        overlapped.OffsetHigh = DWORD(position >> 32);
        ResetEvent(written);
        DWORD count = 0;
        if (WriteFile(handle, bytes, size, &count, &overlapped))
            return advance(count);
        if (GetLastError() != ERROR_IO_PENDING)
            failLast(DeviceStep::Write);
        const auto bound = serial ? stallLimit + kSerialWaitMargin : stallLimit;
        const bool overran = waitWithPulse(written, milliseconds(bound)) == WAIT_TIMEOUT;
        if (overran)
            CancelIoEx(handle, &overlapped);
        if (!GetOverlappedResult(handle, &overlapped, &count, TRUE)) {
            const DWORD error = GetLastError();
            if (!(overran && error == ERROR_OPERATION_ABORTED))
                fail(DeviceStep::Write, error);
        }
        return advance(count);
    }

    DWORD advance(DWORD count)
    {
        position += count;
        return count;
    }
};

PortFile::PortFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
PortFile::~PortFile() = default;
PortFile::PortFile(PortFile&&) noexcept = default;

PortFile PortFile::open(const DosDevices&, std::string_view deviceName, Access access,
                        std::chrono::milliseconds stallLimit)
{
    auto state = std::make_unique<State>();
    state->place = {std::string(deviceName), hostPathOf(deviceName)};
    state->stallLimit = stallLimit;
    const DWORD rights = GENERIC_WRITE | (access == Access::ReadWrite ? GENERIC_READ : 0);
    state->handle = CreateFileA(state->place.deviceName.c_str(), rights, 0 /* no sharing */, nullptr, OPEN_EXISTING,
                                FILE_FLAG_OVERLAPPED, nullptr);
    if (state->handle == INVALID_HANDLE_VALUE)
        state->failLast(DeviceStep::Open);
    state->written = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!state->written)
        state->failLast(DeviceStep::Open);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    state->serial = GetCommState(state->handle, &dcb) != 0;
    if (state->serial)
        state->boundWrites();
    return PortFile(std::move(state));
}

bool PortFile::isSerialLine() const
{
    return state_->serial;
}

// A Windows port adds or changes no byte.
void PortFile::keepBytesAsWritten() {}

void PortFile::setBufferSizes(int inBytes, int outBytes)
{
    if (state_->serial && !SetupComm(state_->handle, DWORD(inBytes), DWORD(outBytes)))
        state_->failLast(DeviceStep::Configure);
}

void PortFile::configureLine(const LineSettings& settings)
{
    State& state = *state_;
    const std::string refusedHint = translate("MSComm", "The serial port or its driver does not support these "
                                                        "settings; choose another speed or handshake.");
    if (!state.serial)
        throwPortProblem(DeviceStep::Configure, state.place, FailureKind::NotASerialPort,
                         translate("PortError", "it is not a serial port, so no speed or handshake can be set"));
    DCB current{};
    current.DCBlength = sizeof current;
    if (!GetCommState(state.handle, &current))
        state.failLast(DeviceStep::Configure);
    DCB wanted = lineDcb(current, settings);
    if (!SetCommState(state.handle, &wanted))
        throwPortProblem(DeviceStep::Configure, state.place, FailureKind::SettingRefused,
                         systemReason(GetLastError()), refusedHint);

    // The port is asked what it really runs at.
    DCB actual{};
    actual.DCBlength = sizeof actual;
    if (!GetCommState(state.handle, &actual))
        state.failLast(DeviceStep::Configure);
    std::string differs;
    const auto check = [&](bool same, const std::string& what) {
        if (!same)
            differs += (differs.empty() ? "" : "; ") + what;
    };
    const bool rtsCts = usesRtsCts(settings.handshake);
    const bool xOnXOff = usesXOnXOff(settings.handshake);
    check(actual.BaudRate == wanted.BaudRate,
          withArgs(translate("MSComm", "speed %1 bits per second"), {std::to_string(settings.bitsPerSecond)}));
    check(actual.ByteSize == wanted.ByteSize,
          withArgs(translate("MSComm", "%1 data bits"), {std::to_string(settings.dataBits)}));
    check(actual.Parity == wanted.Parity, withArgs(translate("MSComm", "parity %1"), {std::string(1, settings.parity)}));
    check(actual.StopBits == wanted.StopBits,
          withArgs(translate("MSComm", "%1 stop bits"), {std::to_string(settings.stopBits)}));
    // Output waiting for CTS is what holds the printer's bytes back; drivers
    // report the RTS side of the handshake in different ways.
    check(bool(actual.fOutxCtsFlow) == rtsCts,
          rtsCts ? translate("MSComm", "RTS/CTS handshake on") : translate("MSComm", "RTS/CTS handshake off"));
    check(bool(actual.fOutX) == xOnXOff && bool(actual.fInX) == xOnXOff,
          xOnXOff ? translate("MSComm", "XON/XOFF on") : translate("MSComm", "XON/XOFF off"));
    if (!differs.empty())
        throwPortProblem(DeviceStep::Configure, state.place, FailureKind::SettingRefused,
                         withArgs(translate("MSComm", "the port did not take %1"), {differs}), refusedHint);
}

void PortFile::writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD size = DWORD(std::min(bytes.size(), kWriteChunk));
        const DWORD count = state_->writeSome(bytes.data(), size);
        if (count == 0)
            state_->fail(DeviceStep::Write, kStalledError);
        bytes.remove_prefix(count);
    }
}

// A serial port's output queue is watched until it is empty; it must shrink
// within every stall limit. Elsewhere a write ends when the device has
// taken the bytes, so nothing is left to wait for.
void PortFile::drain()
{
    State& state = *state_;
    if (!state.serial)
        return;
    using Clock = std::chrono::steady_clock;
    DWORD lastQueued = MAXDWORD;
    auto deadline = Clock::now() + state.stallLimit;
    for (;;) {
        DWORD errors = 0;
        COMSTAT status{};
        if (!ClearCommError(state.handle, &errors, &status))
            state.failLast(DeviceStep::Drain);
        if (status.cbOutQue == 0)
            return;
        if (status.cbOutQue < lastQueued) {
            lastQueued = status.cbOutQue;
            deadline = Clock::now() + state.stallLimit;
        } else if (Clock::now() >= deadline) {
            state.fail(DeviceStep::Drain, kStalledError);
        }
        Sleep(kDrainPollMilliseconds);
        waitPulse();
    }
}

void PortFile::discardQueuedOutput()
{
    if (state_->serial && !PurgeComm(state_->handle, PURGE_TXCLEAR))
        state_->failLast(DeviceStep::Configure);
}

void PortFile::discardQueuedInput()
{
    if (state_->serial && !PurgeComm(state_->handle, PURGE_RXCLEAR))
        state_->failLast(DeviceStep::Configure);
}

void PortFile::close()
{
    drain();
    if (!state_->release())
        state_->failLast(DeviceStep::Drain);
}

const std::string& PortFile::deviceName() const
{
    return state_->place.deviceName;
}

const std::string& PortFile::hostPath() const
{
    return state_->place.hostPath;
}
