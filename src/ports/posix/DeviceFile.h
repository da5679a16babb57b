// DeviceFile: an open printer port that belongs to this program alone and
// takes every byte it is given, or fails with a clear message.
//
//   open(device, access, stallLimit)  a TCP connection for "socket://HOST:PORT";
//                                     otherwise O_NOCTTY|O_NONBLOCK|O_CLOEXEC, flock,
//                                     TIOCEXCL on a tty; a port another
//                                     program holds fails as "in use" and is
//                                     left exactly as it was; what is no
//                                     character device, FIFO or socket (a
//                                     file, a folder) is refused unwritten
//   writeAll(bytes)                   whole write (ProgressWriter): no more
//                                     than a pipe can take, short writes,
//                                     EINTR and EAGAIN continued; no byte
//                                     taken for stallLimit over the whole
//                                     write is a failure (a queue that
//                                     shrinks, a network printer's window
//                                     opening are bytes taken); a network
//                                     printer that answers with its window
//                                     closed is given patientLimit()
//   drain()                           waits until a tty's or socket's output
//                                     queue is empty, under the same rule
//   restoreOnRelease(settings)        tty settings to put back when the port
//                                     is released, a terminating signal included
//   discardQueuedOutput()             drops what the driver still holds, never
//                                     bytes that have already left
//   close()                           drain, release (a socket: shut down its
//                                     sending side and wait for the printer
//                                     to close, which says it read the job),
//                                     close; failures thrown
//   ~DeviceFile()                     releases without waiting (after a failure)
#pragma once

#include "DeviceError.h"
#include "HostDevice.h"
#include "ProgressWriter.h"

#include <chrono>
#include <optional>
#include <string_view>
#include <termios.h>

// A network printer that keeps answering with its window closed, or that
// still reads bytes of the job it holds, reads slowly through a large
// buffer: it is given this many stall limits (60 seconds) without a byte
// seen taken before it counts as stalled.
inline constexpr int kClosedWindowPatience = 6;

class DeviceFile {
public:
    enum class Access { WriteOnly, ReadWrite };

    static DeviceFile open(const HostDevice& device, Access access,
                           std::chrono::milliseconds stallLimit = kDefaultStallLimit);
    ~DeviceFile();
    DeviceFile(DeviceFile&& other) noexcept;
    DeviceFile& operator=(DeviceFile&&) = delete;
    DeviceFile(const DeviceFile&) = delete;
    DeviceFile& operator=(const DeviceFile&) = delete;

    void writeAll(std::string_view bytes);
    void drain();
    void restoreOnRelease(const termios& settings);
    void discardQueuedOutput();
    void close();

    int descriptor() const { return fd_; }
    bool isTerminal() const { return waitKind_ == WaitKind::Terminal; }
    bool isNetwork() const { return network_; }
    const HostDevice& device() const { return device_; }

    [[noreturn]] void fail(DeviceStep step, int error) const;

private:
    // How to wait for a device that is not ready: poll where the driver
    // supports it; the lp driver does not, so it is retried on a timer.
    enum class WaitKind { Terminal, Pipe, Retry };

    class Writing;  // the device as the progress writer sees it
    friend class Writing;

    DeviceFile(HostDevice device, int fd, WaitKind waitKind, std::chrono::milliseconds stallLimit);
    void waitForRoom(std::chrono::milliseconds wait, DeviceStep step);
    void takeExclusively();
    void checkPrinterListens(DeviceStep step, bool bytesToGo) const;
    ReceiverSign printerSign();
    std::chrono::milliseconds patientLimit() const;
    void awaitPrinterClose();
    void handBack();

    HostDevice device_;
    int fd_ = -1;
    WaitKind waitKind_;
    std::chrono::milliseconds stallLimit_;
    bool network_ = false;    // a TCP connection to a network printer
    bool exclusive_ = false;  // this program put the tty in exclusive mode
    std::optional<termios> restore_;
    // What a network printer had yet to take when last looked at.
    struct Backlog {
        int unacknowledged = 0;  // sent or not, not yet acknowledged (SIOCOUTQ)
        int unsent = 0;          // not even sent yet (SIOCOUTQNSD)
        unsigned window = 0;     // the room the printer last said it has
    };
    std::optional<Backlog> backlog_;
    unsigned widestWindow_ = 0;  // the most room the printer ever said it has
};
