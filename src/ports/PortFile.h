// PortFile: an open printer port that belongs to this program alone, with
// its line settings, and that takes every byte it is given or fails with a
// clear message. One header for every platform; each platform's folder
// (posix/, win32/) implements it, and nothing above it sees a file
// descriptor, a handle or the system's line settings.
//
//   open(names, deviceName, access, stallLimit)
//                           what a device name ("com1".."com8", "lpt1:",
//                           "lpt2:") reaches; a port another program holds
//                           fails as in use and is left exactly as it was
//   isSerialLine()          a serial line whose settings can be set
//   keepBytesAsWritten()    no output translation while open, restored on release
//   configureLine(settings) apply, read back and compare (LineCheck.h); a
//                           serial name that is no serial line, or a setting
//                           the port does not take, is a Failure
//   setBufferSizes(in, out) the driver's queue sizes where the system has them
//   writeAll(bytes)         whole write; no progress for stallLimit is a Failure
//   drain()                 waits until written bytes have left, same bound
//   discardQueuedOutput()   drops only what the driver still holds
//   discardQueuedInput()    drops input not read yet
//   close()                 drain, release; failures thrown
//   ~PortFile()             releases at once, without waiting (after a failure)
#pragma once

#include "DeviceStep.h"
#include "Failure.h"
#include "LineCheck.h"
#include "SerialSettings.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DosDevices;

// How long a port may take no data before it counts as stalled: long enough
// for a printer to cut paper or open a drawer, short enough that the
// operator is not left waiting on a printer that is off.
inline constexpr std::chrono::milliseconds kDefaultStallLimit = std::chrono::seconds(10);

class PortFile {
public:
    enum class Access { WriteOnly, ReadWrite };

    static PortFile open(const DosDevices& names, std::string_view deviceName, Access access,
                         std::chrono::milliseconds stallLimit = kDefaultStallLimit);
    ~PortFile();
    PortFile(PortFile&& other) noexcept;
    PortFile& operator=(PortFile&&) = delete;
    PortFile(const PortFile&) = delete;
    PortFile& operator=(const PortFile&) = delete;

    bool isSerialLine() const;
    void keepBytesAsWritten();
    void configureLine(const LineSettings& settings);
    void setBufferSizes(int inBytes, int outBytes);
    void writeAll(std::string_view bytes);
    void drain();
    void discardQueuedOutput();
    void discardQueuedInput();
    void close();

    const std::string& deviceName() const;  // as opened, e.g. "com5"
    const std::string& hostPath() const;    // what it reached, e.g. "/dev/ttyS0"

    struct State;  // the platform's own

private:
    explicit PortFile(std::unique_ptr<State> state);
    // The platform's half of configureLine: the settings given to the port
    // and what it runs at afterwards; nothing for a destination without line
    // settings (a printer queue, a network printer).
    std::optional<LineReadBack> applyLine(const LineSettings& settings);
    // A failure of this port without a system error, in the platform's words.
    Failure problem(DeviceStep step, FailureKind kind, const std::string& reason, const std::string& hint) const;

    std::unique_ptr<State> state_;
};
