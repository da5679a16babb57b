// PortFile on Windows: a COM or LPT port opened by its DOS device name with
// CreateFileW, for this program alone: a named mutex per device taken before
// opening (PortLock.h) and no sharing. Only a character device or a pipe is
// written: a name that leads to a file is refused before any byte. Writes
// are overlapped and bounded by progress over the whole job: on a serial
// port its write time-out (COMMTIMEOUTS) ends a write that takes nothing; on
// any other device a write that waits is cancelled after a short while and
// the rest goes in smaller writes, so that a slow printer's progress is seen
// and only one that takes nothing for the stall limit fails. Every wait is
// bounded, the wait after a cancel included. The calls go through a
// CommDriver (CommDriver.h). Windows translates no byte, so the bytes
// arrive as written.
#include "PortFile.h"

#include "DosDeviceState.h"
#include "DosDevices.h"
#include "PortChoices.h"
#include "DeviceError.h"
#include "PortLock.h"
#include "PortNames.h"
#include "Translation.h"
#include "WaitPulse.h"
#include "WideText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <optional>
#include <windows.h>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes handed to one WriteFile call at most, and at least once writes that
// wait have made it smaller.
constexpr std::size_t kWriteChunk = 4096;
constexpr std::size_t kSmallestChunk = 16;
// How long a write to a device other than a serial port may wait before it
// is cancelled and the rest goes in smaller pieces. A 4096-byte write into
// a 4 KiB pipe waits until the reader has emptied the whole pipe, which a
// slow printer may not do within the stall limit although it takes bytes.
constexpr std::chrono::milliseconds kProgressSlice{500};
// How often the drain looks at the output queue, and a failed try waits.
constexpr DWORD kPollMilliseconds = 20;
// A serial write ends by its own time-out; the wait for it is a backstop.
constexpr std::chrono::milliseconds kSerialWaitMargin = std::chrono::seconds(5);
// How long a cancelled write may take to end; a driver that never ends it
// is a failure, never a hang.
constexpr std::chrono::milliseconds kCancelWait = std::chrono::seconds(5);

DWORD milliseconds(std::chrono::milliseconds duration)
{
    return DWORD(std::clamp<std::chrono::milliseconds::rep>(duration.count(), 0, MAXDWORD - 1));
}

std::chrono::milliseconds untilThen(Clock::time_point deadline)
{
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
}

// The codes drivers give for a write that timed out: USB and Bluetooth
// serial drivers report ERROR_SEM_TIMEOUT. Each is a write that took what
// its count says, not a failure of its own; only no progress is.
bool isTimeoutCode(DWORD error)
{
    return error == ERROR_SEM_TIMEOUT || error == WAIT_TIMEOUT || error == ERROR_COUNTER_TIMEOUT
        || error == ERROR_TIMEOUT;
}

// A printer share connected to an LPT name with net use is a file of the
// network redirector that the print server spools.
bool isNetworkPath(const std::string& target)
{
    std::string upper = target;
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const char* redirector : {"\\DEVICE\\LANMANREDIRECTOR\\", "\\DEVICE\\MUP\\", "\\??\\UNC\\"})
        if (upper.starts_with(redirector))
            return true;
    return false;
}

// A device that may stand for a printer port: a character device (serial,
// parallel, USB printer) or a pipe; on an LPT name also a connected printer
// share.
bool isPrinterDevice(DWORD fileType, std::string_view deviceName, const std::string& target)
{
    if (fileType == FILE_TYPE_CHAR || fileType == FILE_TYPE_PIPE)
        return true;
    return fileType == FILE_TYPE_DISK && portKindOf(deviceName) == PortKind::Parallel && isNetworkPath(target);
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

// What the port runs at, as a DCB tells it.
LineReadBack readBack(const DCB& dcb)
{
    const char parity[] = {'N', 'O', 'E', 'M', 'S'};
    LineReadBack line;
    line.bitsPerSecond = int(dcb.BaudRate);
    line.parity = dcb.Parity < sizeof parity ? parity[dcb.Parity] : '?';
    line.dataBits = dcb.ByteSize;
    line.stopBits = dcb.StopBits == ONESTOPBIT ? 1 : dcb.StopBits == TWOSTOPBITS ? 2 : 0;
    line.ctsFlow = dcb.fOutxCtsFlow;
    line.xOffStopsOutput = dcb.fOutX;
    line.xOffSentWhenFull = dcb.fInX;
    return line;
}

} // namespace

// A write in progress: its OVERLAPPED and a copy of its bytes. A write that
// a driver never ends after its cancel may still touch both, so such a one
// is let go of, never freed (the program ends after the failure anyway).
struct PendingWrite {
    OVERLAPPED io{};
    HANDLE done = nullptr;  // the event the driver sets when the write ends
    std::array<char, kWriteChunk> bytes{};
    ~PendingWrite()
    {
        if (done)
            CloseHandle(done);
    }
};

// What one WriteFile call came to.
struct WriteAttempt {
    DWORD count = 0;         // bytes the device took
    bool cancelled = false;  // it waited past its bound
};

struct PortFile::State {
    const CommDriver* driver = nullptr;
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::unique_ptr<PendingWrite> pending;
    std::optional<PortLock> lock;
    HostDevice place;
    std::chrono::milliseconds stallLimit{};
    bool serial = false;
    // Bytes for the next write: smaller after a write that waited.
    std::size_t chunk = kWriteChunk;
    // Where the next byte goes: an overlapped write names a place, which a
    // device takes no notice of.
    ULONGLONG position = 0;
    bool timeoutsChanged = false;
    COMMTIMEOUTS previousTimeouts{};
    // A printer queue or network printer the operator connected the name to.
    std::unique_ptr<RoutedPort> routed;

    ~State()
    {
        // After a failure: whatever is still queued goes, nothing waits.
        if (serial && handle != INVALID_HANDLE_VALUE)
            driver->purge(handle, PURGE_TXABORT | PURGE_TXCLEAR);
        release();
    }

    // The port's time-outs as they were, then the port is let go, then the
    // lock. The error of the close itself, or 0.
    DWORD release()
    {
        DWORD error = 0;
        if (timeoutsChanged)
            driver->setTimeouts(handle, previousTimeouts);
        timeoutsChanged = false;
        if (handle != INVALID_HANDLE_VALUE && !driver->close(handle))
            error = GetLastError();
        handle = INVALID_HANDLE_VALUE;
        pending.reset();
        lock.reset();
        return error;
    }

    [[noreturn]] void fail(DeviceStep step, DWORD error) const { throwDeviceFailure(step, place, error, stallLimit); }
    [[noreturn]] void failLast(DeviceStep step) const { fail(step, GetLastError()); }

    // Writes return at once when nothing moves for the stall limit; reads
    // (none are made) return at once.
    void boundWrites()
    {
        if (!driver->getTimeouts(handle, previousTimeouts))
            failLast(DeviceStep::Configure);
        COMMTIMEOUTS bounded{};
        bounded.ReadIntervalTimeout = MAXDWORD;
        bounded.WriteTotalTimeoutConstant = std::max<DWORD>(1, milliseconds(stallLimit));
        if (!driver->setTimeouts(handle, bounded))
            failLast(DeviceStep::Configure);
        timeoutsChanged = true;
    }

    // Every byte, in order; fails only when the device has taken nothing
    // for the stall limit, over the whole job.
    void writeAll(std::string_view bytes)
    {
        auto lastProgress = Clock::now();
        while (!bytes.empty()) {
            const DWORD size = DWORD(std::min(bytes.size(), chunk));
            const WriteAttempt attempt = writeSome(bytes.data(), size, lastProgress + stallLimit);
            bytes.remove_prefix(std::min<std::size_t>(attempt.count, size));
            if (attempt.count > 0)
                lastProgress = Clock::now();
            else if (Clock::now() >= lastProgress + stallLimit)
                fail(DeviceStep::Write, kStalledError);
            else if (!attempt.cancelled) {
                Sleep(std::min(kPollMilliseconds, milliseconds(untilThen(lastProgress + stallLimit))));
                waitPulse();
            }
            if (!serial)
                chunk = attempt.cancelled ? std::max(kSmallestChunk, chunk / 4) : std::min(kWriteChunk, chunk * 2);
        }
    }

    // One WriteFile call of at most kWriteChunk bytes, waited for until the
    // deadline (a serial port's own time-out ends it) or, elsewhere, for a
    // slice of it, after which it is cancelled.
    WriteAttempt writeSome(const char* bytes, DWORD size, Clock::time_point deadline)
    {
        PendingWrite& write = *pending;
        std::memcpy(write.bytes.data(), bytes, size);
        write.io = OVERLAPPED{};
        write.io.hEvent = write.done;
        write.io.Offset = DWORD(position);
        write.io.OffsetHigh = DWORD(position >> 32);
        ResetEvent(write.done);
        if (!driver->write(handle, write.bytes.data(), size, write.io)) {
            const DWORD error = GetLastError();
            if (isTimeoutCode(error))
                return {0, false};
            if (error != ERROR_IO_PENDING)
                fail(DeviceStep::Write, error);
            const auto bound = serial ? untilThen(deadline) + kSerialWaitMargin
                                      : std::min(untilThen(deadline), kProgressSlice);
            const DWORD waited = driver->wait(write.done, milliseconds(bound));
            if (waited == WAIT_TIMEOUT)
                return cancelled(write);
            if (waited != WAIT_OBJECT_0)
                abandon(GetLastError());
        }
        return ended(write);
    }

    // The result of a write that has ended; a time-out code counts what went.
    WriteAttempt ended(PendingWrite& write)
    {
        DWORD count = 0;
        if (!driver->result(handle, write.io, count)) {
            const DWORD error = GetLastError();
            if (!isTimeoutCode(error))
                fail(DeviceStep::Write, error);
        }
        position += count;
        return {count, false};
    }

    // A write that waited past its bound is cancelled; what it took before
    // that counts. The cancel itself is waited for within a bound.
    WriteAttempt cancelled(PendingWrite& write)
    {
        driver->cancel(handle, write.io);  // fails only when the write has ended meanwhile
        const DWORD waited = driver->wait(write.done, milliseconds(std::min(stallLimit, kCancelWait)));
        if (waited == WAIT_TIMEOUT)
            abandon(kStalledError);
        if (waited != WAIT_OBJECT_0)
            abandon(GetLastError());
        DWORD count = 0;
        if (!driver->result(handle, write.io, count)) {
            const DWORD error = GetLastError();
            if (error != ERROR_OPERATION_ABORTED && !isTimeoutCode(error))
                fail(DeviceStep::Write, error);
        }
        position += count;
        return {count, true};
    }

    // A write the driver did not end: its OVERLAPPED and bytes stay where
    // they are for as long as the driver may still use them.
    [[noreturn]] void abandon(DWORD error)
    {
        const DWORD kept = error;
        driver->cancel(handle, pending->io);
        pending.release();
        fail(DeviceStep::Write, kept);
    }
};

PortFile::PortFile(std::unique_ptr<State> state) : state_(std::move(state)) {}
PortFile::~PortFile() = default;
PortFile::PortFile(PortFile&&) noexcept = default;

PortFile PortFile::open(const DosDevices& names, std::string_view deviceName, Access access,
                        std::chrono::milliseconds stallLimit)
{
    const DosDevices::State& system = names.state();
    auto state = std::make_unique<State>();
    state->driver = system.driver;
    state->stallLimit = stallLimit;
    // A connection chosen from the port menu: a printer queue or a network
    // printer has a route of its own; another serial port is opened by its
    // own name.
    ChosenRoute route = chosenRoute(deviceName, stallLimit);
    if (route.routed) {
        state->place = {std::string(deviceName), route.hostPath};
        state->routed = std::move(route.routed);
        return PortFile(std::move(state));
    }
    // The name, or the serial port it is connected to, and what that reaches
    // in the DOS device namespace, such as "\Device\Serial0"; the Win32
    // device path where the name is not defined.
    const std::string name = route.serialPort.empty() ? portName(deviceName) : route.serialPort;
    const std::string openName = route.serialPort.empty() ? std::string(deviceName) : "\\\\.\\" + name;
    const std::vector<std::string> targets = system.names->targets(name);
    const std::string target = targets.empty() ? std::string() : targets.front();
    const std::string reached = target.empty() ? "\\\\.\\" + name : target;
    state->place = {std::string(deviceName), route.hostPath.empty() ? reached : route.hostPath};

    state->lock = PortLock::take(target.empty() ? name : target);
    if (!state->lock)
        state->failLast(DeviceStep::Lock);
    const DWORD rights = GENERIC_WRITE | (access == Access::ReadWrite ? GENERIC_READ : 0);
    state->handle = state->driver->open(toWide(openName), rights);
    if (state->handle == INVALID_HANDLE_VALUE)
        state->failLast(DeviceStep::Open);
    const DWORD fileType = state->driver->fileType(state->handle);
    if (!isPrinterDevice(fileType, deviceName, target))
        throwDeviceProblem(FailureKind::NotFound, DeviceStep::Open, state->place,
                           fileType == FILE_TYPE_DISK
                               ? translate("PortError", "the name leads to a file, not to a device")
                               : translate("PortError", "the name leads to something that is not a device"),
                           translate("PortError", "Nothing was written. A printer port is a serial, parallel or USB "
                                                  "port, or a printer shared on the network."));
    state->pending = std::make_unique<PendingWrite>();
    state->pending->done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!state->pending->done)
        state->failLast(DeviceStep::Open);
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    state->serial = state->driver->getState(state->handle, dcb);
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
    if (state_->serial && !state_->driver->setupComm(state_->handle, DWORD(inBytes), DWORD(outBytes)))
        state_->failLast(DeviceStep::Configure);
}

std::optional<LineReadBack> PortFile::applyLine(const LineSettings& settings)
{
    State& state = *state_;
    // A printer queue or network printer has no line settings: its bytes go out as they are.
    if (state.routed)
        return std::nullopt;
    if (!state.serial)
        throwDeviceProblem(FailureKind::NotASerialPort, DeviceStep::Configure, state.place,
                           translate("PortError", "it is not a serial port, so no speed or handshake can be set"));
    DCB current{};
    current.DCBlength = sizeof current;
    if (!state.driver->getState(state.handle, current))
        state.failLast(DeviceStep::Configure);
    if (!state.driver->setState(state.handle, lineDcb(current, settings)))
        throwDeviceProblem(FailureKind::SettingRefused, DeviceStep::Configure, state.place,
                           systemReason(GetLastError()), lineRefusedHint());
    DCB actual{};
    actual.DCBlength = sizeof actual;
    if (!state.driver->getState(state.handle, actual))
        state.failLast(DeviceStep::Configure);
    return readBack(actual);
}

Failure PortFile::problem(DeviceStep step, FailureKind kind, const std::string& reason, const std::string& hint) const
{
    return deviceProblem(kind, step, state_->place, reason, hint);
}

void PortFile::writeAll(std::string_view bytes)
{
    if (state_->routed)
        return state_->routed->write(bytes);
    state_->writeAll(bytes);
}

// A serial port's output queue is watched until it is empty; it must shrink
// within every stall limit. Elsewhere a write ends when the device has
// taken the bytes, so nothing is left to wait for.
void PortFile::drain()
{
    State& state = *state_;
    if (!state.serial)
        return;
    DWORD lastQueued = MAXDWORD;
    auto deadline = Clock::now() + state.stallLimit;
    for (;;) {
        COMSTAT status{};
        if (!state.driver->clearError(state.handle, status))
            state.failLast(DeviceStep::Drain);
        if (status.cbOutQue == 0)
            return;
        if (status.cbOutQue < lastQueued) {
            lastQueued = status.cbOutQue;
            deadline = Clock::now() + state.stallLimit;
        } else if (Clock::now() >= deadline) {
            state.fail(DeviceStep::Drain, kStalledError);
        }
        Sleep(kPollMilliseconds);
        waitPulse();
    }
}

void PortFile::discardQueuedOutput()
{
    if (state_->serial && !state_->driver->purge(state_->handle, PURGE_TXCLEAR))
        state_->failLast(DeviceStep::Configure);
}

void PortFile::discardQueuedInput()
{
    if (state_->serial && !state_->driver->purge(state_->handle, PURGE_RXCLEAR))
        state_->failLast(DeviceStep::Configure);
}

void PortFile::close()
{
    if (state_->routed) {
        state_->routed->finish();
        state_->routed.reset();
    }
    drain();
    if (const DWORD error = state_->release())
        state_->fail(DeviceStep::Drain, error);
}

const std::string& PortFile::deviceName() const
{
    return state_->place.deviceName;
}

const std::string& PortFile::hostPath() const
{
    return state_->place.hostPath;
}
