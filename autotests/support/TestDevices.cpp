/*
 * Builds the devices a test owns: a scratch configuration home that redirects the XDG variables, a
 * pseudo-terminal pair and a FIFO. The pseudo-terminal and the FIFO both read through the two
 * shared poll-based helpers at the end, each on its own read descriptor. Constructors throw
 * std::runtime_error when a system call fails. Destructors restore or close what the constructor
 * set up.
 */
#include "TestDevices.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/stat.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

ScratchConfigHome::ScratchConfigHome()
{
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the path of the
    // folder it created.
    std::string pattern = (fs::temp_directory_path() / "px9-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Both variables point at the same folder. A value that was set beforehand is saved so that
    // the destructor can put it back; one that was unset is unset again there.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        if (const char* previous = std::getenv(variable))
            previous_[variable] = previous;
        ::setenv(variable, path_.c_str(), 1);
    }
    fs::create_directories(deviceFolder());
    // create_directories also made the intermediate kestrova-px9 folder, so both levels are
    // limited to the owner.
    fs::permissions(path_ / "kestrova-px9", fs::perms::owner_all);
    fs::permissions(deviceFolder(), fs::perms::owner_all);
}

ScratchConfigHome::~ScratchConfigHome()
{
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        if (const auto previous = previous_.find(variable); previous != previous_.end())
            ::setenv(variable, previous->second.c_str(), 1);
        else
            ::unsetenv(variable);
    }
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    fs::remove_all(path_, ignored);
}

void ScratchConfigHome::link(const std::string& name, const fs::path& target) const
{
    const fs::path entry = deviceFolder() / name;
    std::error_code ignored;
    // create_symlink fails when the entry already exists, so linking a name a second time first
    // removes the old entry.
    fs::remove(entry, ignored);
    fs::create_symlink(target, entry);
}

PseudoTerminal::PseudoTerminal()
{
    // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal.
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
        throw std::runtime_error("no pseudo-terminal");
    slavePath_ = ::ptsname(master_);
    slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        throw std::runtime_error("cannot open " + slavePath_);
}

PseudoTerminal::~PseudoTerminal()
{
    if (slave_ >= 0)
        ::close(slave_);
    closeMaster();
}

std::string PseudoTerminal::readAvailable(std::chrono::milliseconds quiet)
{
    return readAvailableFrom(master_, quiet);
}

std::string PseudoTerminal::readExactly(std::size_t count, std::chrono::milliseconds timeout)
{
    return readExactlyFrom(master_, count, timeout);
}

void PseudoTerminal::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    // Setting the descriptor to -1 makes a later call, such as the destructor's after an explicit
    // closeMaster, do nothing.
    master_ = -1;
}

Fifo::Fifo(const fs::path& path) : path_(path)
{
    // A reader that goes away must be a write error, as in the program.
    std::signal(SIGPIPE, SIG_IGN);
    if (::mkfifo(path.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    // O_NONBLOCK lets the read end open at once; a blocking open would wait until a writer
    // appears.
    reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader_ < 0)
        throw std::runtime_error("cannot open the FIFO");
}

Fifo::~Fifo()
{
    closeReader();
    ::unlink(path_.c_str());
}

std::string Fifo::readAvailable(std::chrono::milliseconds quiet)
{
    return readAvailableFrom(reader_, quiet);
}

std::string Fifo::readExactly(std::size_t count, std::chrono::milliseconds timeout)
{
    return readExactlyFrom(reader_, count, timeout);
}

void Fifo::closeReader()
{
    if (reader_ >= 0)
        ::close(reader_);
    reader_ = -1;
}

std::string readAvailableFrom(int fd, std::chrono::milliseconds quiet)
{
    std::string data;
    char buffer[65536];
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        // Each arriving chunk restarts the quiet wait. With a quiet of zero, poll returns at once
        // and the loop ends as soon as nothing is pending. It also ends on a poll error or on a
        // hangup that carries no data.
        if (::poll(&entry, 1, int(quiet.count())) <= 0 || !(entry.revents & POLLIN))
            return data;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A read of 0 (end of file) or an error such as EIO on a pseudo-terminal master ends the
        // read with what has been gathered so far.
        if (got <= 0)
            return data;
        data.append(buffer, std::size_t(got));
    }
}

std::string readExactlyFrom(int fd, std::size_t count, std::chrono::milliseconds timeout)
{
    std::string data;
    char buffer[65536];
    const auto deadline = Clock::now() + timeout;
    while (data.size() < count && Clock::now() < deadline) {
        pollfd entry{fd, POLLIN, 0};
        // Polling in 50 ms slices lets the deadline be checked even when nothing arrives.
        if (::poll(&entry, 1, 50) <= 0 || !(entry.revents & POLLIN))
            continue;
        // The read is capped at the bytes still missing, so the result never exceeds count; on
        // timeout it can be shorter.
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, count - data.size()));
        if (got > 0)
            data.append(buffer, std::size_t(got));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // no writer yet, or gone
    }
    return data;
}
