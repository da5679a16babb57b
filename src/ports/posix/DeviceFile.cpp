#include "DeviceFile.h"

#include "DeviceFolder.h"
#include "HeldPorts.h"
#include "NetworkPrinter.h"

#include <cerrno>
#include <climits>
#include <string>
#include <cstddef>
#include <fcntl.h>
#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// The lp driver cannot be polled; retrying it this often keeps a busy printer
// fed without spinning.
constexpr auto kRetryInterval = std::chrono::milliseconds(100);

// The path the system resolved an open descriptor to, every link followed.
std::string openedPath(int fd, const std::string& fallback)
{
    char path[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(self.c_str(), path, sizeof path);
    return length > 0 && std::size_t(length) < sizeof path ? std::string(path, std::size_t(length)) : fallback;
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
    // An entry of the device-name folder is opened in the folder as it was
    // checked, not looked up again by its path.
    const bool inFolder = device.folderDescriptor && !device.openPath.empty();
    const int folder = inFolder ? *device.folderDescriptor : AT_FDCWD;
    const char* path = inFolder ? device.openPath.c_str() : device.hostPath.c_str();
    const int flags = mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | (device.entryItself ? O_NOFOLLOW : 0);
    int fd;
    do {
        fd = ::openat(folder, path, flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == EISDIR)
        throwNotADevice(device, device.hostPath, S_IFDIR);
    if (fd < 0)
        throwDeviceFailure(DeviceStep::Open, device, errno);

    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        throwDeviceFailure(DeviceStep::Open, device, error);
    }
    // Only devices are written: a link that leads to a file (anyone's, swapped
    // in or not) must not have its bytes overwritten.
    if (!S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode) && !S_ISSOCK(info.st_mode)) {
        const std::string target = openedPath(fd, device.hostPath);
        ::close(fd);
        throwNotADevice(device, target, info.st_mode);
    }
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

// The device as the progress writer sees it: what it can take now, what it
// still queues, and the signs a network printer gives of taking bytes.
class DeviceFile::Writing : public WriteDevice {
public:
    Writing(DeviceFile& file, DeviceStep step) : file_(file), step_(step) {}

    std::size_t write(std::string_view bytes, int& error) override
    {
        const ssize_t written = ::write(file_.fd_, bytes.data(), bytes.size());
        error = written < 0 ? errno : EAGAIN;  // nothing taken: wait as for a full queue
        return written > 0 ? std::size_t(written) : 0;
    }

    // A pipe takes no more than its free space without waiting: a write of
    // more would wait until its reader had emptied the whole pipe.
    std::optional<std::size_t> room() override
    {
        if (file_.waitKind_ != WaitKind::Pipe || file_.network_)
            return std::nullopt;
        const int size = ::fcntl(file_.fd_, F_GETPIPE_SZ);
        int held = 0;
        if (size <= 0 || ::ioctl(file_.fd_, FIONREAD, &held) != 0)
            return std::nullopt;
        return std::size_t(std::max(0, size - held));
    }

    // A tty's output queue, a pipe's unread bytes, a socket's bytes the
    // printer has not acknowledged: each shrinks as the receiver takes bytes.
    std::optional<std::size_t> queued() override
    {
        int count = 0;
        if (file_.isTerminal() || file_.network_) {
            if (::ioctl(file_.fd_, TIOCOUTQ, &count) != 0)
                return std::nullopt;
        } else if (file_.waitKind_ != WaitKind::Pipe || ::ioctl(file_.fd_, FIONREAD, &count) != 0) {
            return std::nullopt;
        }
        return std::size_t(std::max(0, count));
    }

    ReceiverSign sign() override { return file_.network_ ? file_.printerSign() : ReceiverSign::None; }

    void waitForRoom(std::chrono::milliseconds wait) override { file_.waitForRoom(wait, step_); }

    void pause(std::chrono::milliseconds wait) override
    {
        if (file_.network_) {
            const auto left = queued();
            file_.checkPrinterListens(step_, !left || *left > 0);
        }
        pollfd entry{file_.fd_, 0, 0};
        if (::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLHUP | POLLERR)))
            fail(EIO);
        std::this_thread::sleep_for(wait);
    }

    void fail(int error) override { file_.fail(step_, error); }

private:
    DeviceFile& file_;
    DeviceStep step_;
};

// Waits until the device can take bytes or wait has passed; fails when the
// other side turns out to be gone.
void DeviceFile::waitForRoom(std::chrono::milliseconds wait, DeviceStep step)
{
    if (waitKind_ == WaitKind::Retry) {
        // The lp driver cannot be polled; retried at this pace it is kept fed
        // without spinning.
        std::this_thread::sleep_for(std::max(wait, kRetryInterval));
        return;
    }
    if (network_)
        checkPrinterListens(step, true);
    pollfd entry{fd_, POLLOUT, 0};
    const int ready = ::poll(&entry, 1, int(wait.count()));
    if (ready < 0 && errno != EINTR)
        fail(step, errno);
    // A hang-up or error with no room to write: the other side is gone.
    if (ready > 0 && (entry.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(entry.revents & POLLOUT))
        fail(step, waitKind_ == WaitKind::Pipe ? EPIPE : EIO);
}

// A network printer that has reset the connection takes nothing more; one
// that has shut its side of it while bytes are still to go would lose them.
void DeviceFile::checkPrinterListens(DeviceStep step, bool bytesToGo) const
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error != 0)
        fail(step, error);
    pollfd entry{fd_, POLLRDHUP, 0};
    if (bytesToGo && ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)))
        fail(step, (entry.revents & POLLERR) ? ECONNRESET : EPIPE);
}

// A network printer acknowledges bytes only in steps as large as the room
// it advertises, which a printer reading slowly frees slowly: a receiver
// opens its window again only once much of its buffer is free. So any sign
// of it taking bytes counts: fewer bytes unacknowledged, fewer not yet sent,
// more room in its window. And a printer that holds bytes back with its
// window closed while it answers every probe of it, or that still holds
// unread bytes after the last one, is there and reading: it is given the
// longer, patient limit. The first look only sets the marks.
ReceiverSign DeviceFile::printerSign()
{
    Backlog now;
    tcp_info info {};
    socklen_t length = sizeof info;
    if (::ioctl(fd_, SIOCOUTQ, &now.unacknowledged) != 0 || ::ioctl(fd_, SIOCOUTQNSD, &now.unsent) != 0)
        return ReceiverSign::None;
    const bool haveInfo = ::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &length) == 0;
    const bool haveWindow = haveInfo && length >= offsetof(tcp_info, tcpi_snd_wnd) + sizeof info.tcpi_snd_wnd;
    if (haveWindow)
        now.window = info.tcpi_snd_wnd;
    const bool took = backlog_
        && (now.unacknowledged < backlog_->unacknowledged || now.unsent < backlog_->unsent
            || now.window > backlog_->window);
    backlog_ = now;
    widestWindow_ = std::max(widestWindow_, now.window);
    if (took)
        return ReceiverSign::Took;
    // Nothing in flight, bytes held back, and the probes of the closed
    // window answered: the printer is there but has no room yet. A receiver
    // answers such probes at most twice a second (Linux's
    // tcp_invalid_ratelimit), so one probe left unanswered is no silence.
    const bool windowClosed = now.unsent > 0 && now.unsent == now.unacknowledged && haveInfo && info.tcpi_probes <= 1;
    // Everything acknowledged, but the printer's window is still narrower
    // than it was: it has bytes of the job in its buffer that it reads yet.
    const bool stillReading = now.unacknowledged == 0 && haveWindow && now.window < widestWindow_;
    return windowClosed || stillReading ? ReceiverSign::Alive : ReceiverSign::None;
}

std::chrono::milliseconds DeviceFile::patientLimit() const
{
    return network_ ? stallLimit_ * kClosedWindowPatience : stallLimit_;
}

// After the last byte, the printer's orderly close is what says it read the
// job: a reset, or no close while it takes nothing for the stall limit (the
// patient limit while it still reads what it holds), is a failure. What the
// printer sends back is read and dropped.
void DeviceFile::awaitPrinterClose()
{
    const SteadyWriterClock clock;
    StallWatch watch(clock, stallLimit_, patientLimit());
    char discard[512];
    for (;;) {
        pollfd entry{fd_, POLLIN | POLLRDHUP, 0};
        const int ready = ::poll(&entry, 1, int(watch.nextLook(kQueueLookInterval).count()));
        if (ready < 0 && errno != EINTR)
            fail(DeviceStep::Drain, errno);
        if (ready > 0) {
            const ssize_t got = ::recv(fd_, discard, sizeof discard, MSG_DONTWAIT);
            if (got == 0)
                return;
            if (got < 0 && errno != EAGAIN && errno != EINTR)
                fail(DeviceStep::Drain, errno);
        }
        watch.note(printerSign());
        if (watch.stalled())
            fail(DeviceStep::Drain, kStalledError);
    }
}

void DeviceFile::writeAll(std::string_view bytes)
{
    if (network_)
        checkPrinterListens(DeviceStep::Write, !bytes.empty());
    const SteadyWriterClock clock;
    StallWatch watch(clock, stallLimit_, patientLimit());
    Writing writing(*this, DeviceStep::Write);
    writeWhole(writing, watch, bytes);
}

// Watches the output queue shrink rather than calling tcdrain, which can
// wait for ever on a handshake that is never released. On a socket the
// same request counts the bytes the printer has not acknowledged yet.
void DeviceFile::drain()
{
    if (!isTerminal() && !network_)
        return;
    const SteadyWriterClock clock;
    StallWatch watch(clock, stallLimit_, patientLimit());
    Writing writing(*this, DeviceStep::Drain);
    if (network_) {
        const auto left = writing.queued();
        checkPrinterListens(DeviceStep::Drain, !left || *left > 0);
    }
    waitUntilEmpty(writing, watch);
}

void DeviceFile::close()
{
    drain();
    handBack();
    if (network_) {
        ::shutdown(fd_, SHUT_WR);
        awaitPrinterClose();
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        fail(DeviceStep::Drain, errno);
}
