#include "DeviceFile.h"

#include "DeviceFolder.h"
#include "HeldPorts.h"
#include "NetworkPrinter.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// The lp driver cannot be polled; retrying it this often keeps a busy printer
// fed without spinning.
constexpr auto kRetryInterval = std::chrono::milliseconds(100);
constexpr auto kDrainInterval = std::chrono::milliseconds(10);

int remainingMilliseconds(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() <= 0 ? 0 : int(std::min<long long>(left.count(), 1000));
}

} // namespace

DeviceFile DeviceFile::open(const HostDevice& device, Access access, std::chrono::milliseconds stallLimit)
{
    if (device.folderProblem)
        throwFolderProblem(device);
    if (isNetworkPrinter(device.hostPath)) {
        // The printer's own socket decides who prints; there is nothing to lock.
        DeviceFile file(device, connectToNetworkPrinter(device, stallLimit), WaitKind::Pipe, stallLimit);
        file.network_ = true;
        return file;
    }
    // Non-blocking so that opening never waits for a carrier; no controlling
    // terminal; not inherited by any child.
    const int mode = access == Access::ReadWrite ? O_RDWR : O_WRONLY;
    int fd;
    do {
        fd = ::open(device.hostPath.c_str(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throwDeviceFailure(DeviceStep::Open, device, errno);

    struct stat info {};
    ::fstat(fd, &info);
    const WaitKind waitKind = ::isatty(fd) ? WaitKind::Terminal
                            : S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) ? WaitKind::Pipe
                                                                               : WaitKind::Retry;
    DeviceFile file(device, fd, waitKind, stallLimit);
    file.takeExclusively();
    return file;
}

DeviceFile::DeviceFile(HostDevice device, int fd, WaitKind waitKind, std::chrono::milliseconds stallLimit)
    : device_(std::move(device)), fd_(fd), waitKind_(waitKind), stallLimit_(stallLimit)
{
}

DeviceFile::DeviceFile(DeviceFile&& other) noexcept
    : device_(std::move(other.device_)), fd_(other.fd_), waitKind_(other.waitKind_),
      stallLimit_(other.stallLimit_), network_(other.network_), exclusive_(other.exclusive_),
      restore_(other.restore_)
{
    other.fd_ = -1;
}

DeviceFile::~DeviceFile()
{
    if (fd_ < 0)
        return;
    // Left open by a failure: drop what the driver still queues so that
    // closing does not wait for a printer that takes nothing.
    discardQueuedOutput();
    handBack();
    ::close(fd_);
}

// The port is ours alone while open. flock binds root too; TIOCEXCL
// additionally keeps other programs from opening the tty at all. A port that
// another program holds by either means is not touched: the descriptor is
// closed and nothing else, so its holder loses no byte and keeps its mode.
void DeviceFile::takeExclusively()
{
    const auto refuse = [this](int error) {
        ::close(fd_);
        fd_ = -1;
        throwDeviceFailure(DeviceStep::Lock, device_, error, stallLimit_);
    };
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0)
        refuse(errno);
    if (!isTerminal())
        return;
    int heldElsewhere = 0;
    if (::ioctl(fd_, TIOCGEXCL, &heldElsewhere) == 0 && heldElsewhere)
        refuse(EBUSY);
    if (::ioctl(fd_, TIOCEXCL) != 0) {
        if (errno != ENOTTY)
            refuse(errno);
        return;
    }
    exclusive_ = true;
    holdPort(fd_, nullptr);
}

void DeviceFile::restoreOnRelease(const termios& settings)
{
    restore_ = settings;
    if (exclusive_)
        holdPort(fd_, &*restore_);
}

// A pseudo-terminal hands every byte on at once, so its queue is always
// empty, and flushing it would drop what its reader has not read yet.
void DeviceFile::discardQueuedOutput()
{
    int queued = 0;
    if (isTerminal() && ::ioctl(fd_, TIOCOUTQ, &queued) == 0 && queued > 0)
        ::tcflush(fd_, TCOFLUSH);
}

// Puts the tty back as it was found; the signal handler's record goes last,
// so that a signal in between hands the port back once more, not never.
void DeviceFile::handBack()
{
    if (restore_)
        ::tcsetattr(fd_, TCSANOW, &*restore_);
    restore_.reset();
    if (exclusive_) {
        ::ioctl(fd_, TIOCNXCL);
        releasePort(fd_);
    }
    exclusive_ = false;
}

void DeviceFile::fail(DeviceStep step, int error) const
{
    throwDeviceFailure(step, device_, error, stallLimit_);
}

// Waits until the device can take bytes, the deadline passes, or the other
// side turns out to be gone (a failure).
void DeviceFile::waitForRoom(Clock::time_point deadline)
{
    if (waitKind_ == WaitKind::Retry) {
        std::this_thread::sleep_for(std::min<Clock::duration>(kRetryInterval, deadline - Clock::now()));
        return;
    }
    pollfd entry{fd_, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, remainingMilliseconds(deadline));
    if (ready < 0 && errno != EINTR)
        fail(DeviceStep::Write, errno);
    // A hang-up or error with no room to write: the other side is gone.
    if (ready > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(entry.revents & POLLOUT))
        fail(DeviceStep::Write, waitKind_ == WaitKind::Pipe ? EPIPE : EIO);
}

void DeviceFile::writeAll(std::string_view bytes)
{
    auto deadline = Clock::now() + stallLimit_;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            const bool queueFull = std::size_t(written) < bytes.size();
            bytes.remove_prefix(std::size_t(written));
            deadline = Clock::now() + stallLimit_;
            // A short write means the queue is full: wait for room instead of
            // asking again at once (the lp driver cannot be waited for).
            if (queueFull && waitKind_ != WaitKind::Retry)
                waitForRoom(deadline);
            continue;
        }
        const int error = written < 0 ? errno : EAGAIN;  // nothing taken: wait as for a full queue
        if (error == EINTR)
            continue;
        if (error != EAGAIN)
            fail(DeviceStep::Write, error);
        if (Clock::now() >= deadline)
            fail(DeviceStep::Write, kStalledError);
        waitForRoom(deadline);
    }
}

void DeviceFile::drain()
{
    if (!isTerminal() && !network_)
        return;
    // Watch the output queue shrink rather than calling tcdrain, which can
    // wait for ever on a handshake that is never released. On a socket the
    // same request counts the bytes the printer has not acknowledged yet.
    auto deadline = Clock::now() + stallLimit_;
    int last = -1;
    for (;;) {
        int queued = 0;
        if (::ioctl(fd_, TIOCOUTQ, &queued) != 0)
            fail(DeviceStep::Drain, errno);
        if (queued == 0)
            return;
        if (last >= 0 && queued < last)
            deadline = Clock::now() + stallLimit_;
        last = queued;
        pollfd entry{fd_, 0, 0};
        if (::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR)))
            fail(DeviceStep::Drain, EIO);
        if (Clock::now() >= deadline)
            fail(DeviceStep::Drain, kStalledError);
        std::this_thread::sleep_for(kDrainInterval);
    }
}

void DeviceFile::close()
{
    drain();
    handBack();
    if (network_)
        ::shutdown(fd_, SHUT_WR);
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(DeviceStep::Drain, errno);
}
