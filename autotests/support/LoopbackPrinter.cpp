/*
 * Implements the loopback printer over raw sockets. Each constructor binds and listens, then
 * starts a thread running serve, which accepts connections one at a time, reads each one through
 * readConnection according to the mode, and queues its bytes as a job. mutex_ guards jobs_,
 * current_, answering_ and parked_. arrived_ wakes received when a job is queued, and wakes
 * stopAnswering when the thread parks. The destructor sets stop_, which both loops check around
 * each 20 ms poll, then joins the thread and closes every socket.
 */
#include "LoopbackPrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <tuple>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Builds an IPv4 address for ip and port, with the port in network byte order.
sockaddr_in loopback(int port, const std::string& ip = "127.0.0.1")
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, ip.c_str(), &address.sin_addr);
    return address;
}

// A socket bound to ip on port (0: a free one); returns it and the port.
std::pair<int, int> boundLoopbackSocket(const std::string& ip = "127.0.0.1", int port = 0)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(port, ip);
    socklen_t length = sizeof address;
    // Any failure throws. getsockname reads back the port the kernel picked when port was 0.
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    return {fd, ntohs(address.sin_port)};
}

} // namespace

LoopbackPrinter::LoopbackPrinter(Reading reading, const std::string& ip, int port) : reading_(reading), ip_(ip)
{
    std::tie(listener_, port_) = boundLoopbackSocket(ip, port);
    // A backlog of 1 keeps the accept queue short enough for stopAnswering to fill it with a few
    // connections.
    if (::listen(listener_, 1) != 0)
        throw std::runtime_error("cannot listen");
    thread_ = std::thread([this] { serve(); });
}

// The receive buffer is set before listen, so that the connection taken
// has it from the start and advertises a window that small.
LoopbackPrinter::LoopbackPrinter(SlowReading slow) : reading_(Reading::Slowly), slow_(slow), ip_("127.0.0.1")
{
    std::tie(listener_, port_) = boundLoopbackSocket(ip_);
    // Set only when given; 0 keeps the system's default buffer.
    if (slow.receiveBuffer > 0)
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &slow.receiveBuffer, sizeof slow.receiveBuffer);
    if (::listen(listener_, 1) != 0)
        throw std::runtime_error("cannot listen");
    thread_ = std::thread([this] { serve(); });
}

LoopbackPrinter::~LoopbackPrinter()
{
    // stop_ ends serve and readConnection after their current poll, read or pause, so join
    // returns.
    stop_ = true;
    thread_.join();
    for (int fd : waiting_)
        ::close(fd);
    for (int fd : kept_)
        ::close(fd);
    ::close(listener_);
}

void LoopbackPrinter::serve()
{
    while (!stop_) {
        {
            std::unique_lock lock(mutex_);
            // Once stopAnswering has cleared answering_, the thread marks itself parked and
            // returns, so it accepts no further connection.
            if (!answering_) {
                parked_ = true;
                arrived_.notify_all();
                return;
            }
        }
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms poll lets the loop notice stop_ and answering_ without blocking in accept.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // In Nothing mode the connection goes unread, so an empty job is recorded for it.
        if (reading_ != Reading::Nothing)
            readConnection(connection);
        std::lock_guard lock(mutex_);
        // Every accepted connection yields exactly one job, even an empty one; current_ is moved
        // out and cleared for the next connection.
        jobs_.push_back(std::move(current_));
        current_.clear();
        arrived_.notify_all();
        // NeverCloses holds the socket until the destructor, so the sender never sees it closed.
        if (reading_ == Reading::NeverCloses)
            kept_.push_back(connection);
        else
            ::close(connection);
    }
}

void LoopbackPrinter::readConnection(int connection)
{
    const bool slowly = reading_ == Reading::Slowly;
    char buffer[65536];
    while (!stop_) {
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0)
            continue;
        // In slow mode each read takes at most slow_.bite bytes, so the rest stays queued in the
        // receive buffer and the sender's window stays small.
        const ssize_t got = ::read(connection, buffer, slowly ? std::size_t(slow_.bite) : sizeof buffer);
        if (got <= 0)
            return;  // the sender shut down its side
        // Appended under the lock, so received can return the partial bytes when it times out.
        std::lock_guard lock(mutex_);
        current_.append(buffer, std::size_t(got));
        if (slowly)
            std::this_thread::sleep_for(slow_.pause);
    }
}

void LoopbackPrinter::stopAnswering()
{
    std::unique_lock lock(mutex_);
    answering_ = false;
    // Waits until serve has returned, so no accept can take any of the connections made next.
    arrived_.wait(lock, [this] { return parked_; });
    lock.unlock();
    // Eight non-blocking connects exceed the backlog of 1 and fill the kernel's queue. Their
    // sockets stay in waiting_ until the destructor.
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(port_, ip_);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        waiting_.push_back(fd);
    }
}

std::string LoopbackPrinter::received(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(mutex_);
    // On time-out it returns the part of the connection read so far without consuming it, so a
    // later call still gets the whole job.
    if (!arrived_.wait_for(lock, timeout, [this] { return !jobs_.empty(); }))
        return current_;
    std::string bytes = std::move(jobs_.front());
    jobs_.pop_front();
    return bytes;
}

int closedLoopbackPort()
{
    // Binds a free port and closes it at once, leaving nothing listening there.
    const auto [fd, port] = boundLoopbackSocket();
    ::close(fd);
    return port;
}
