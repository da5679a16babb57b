#include "LoopbackPrinter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <tuple>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopback(int port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A socket bound to 127.0.0.1 on a free port; returns it and the port.
std::pair<int, int> boundLoopbackSocket()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback socket");
    return {fd, ntohs(address.sin_port)};
}

} // namespace

LoopbackPrinter::LoopbackPrinter()
{
    std::tie(listener_, port_) = boundLoopbackSocket();
    if (::listen(listener_, 1) != 0)
        throw std::runtime_error("cannot listen");
}

LoopbackPrinter::~LoopbackPrinter()
{
    for (int fd : waiting_)
        ::close(fd);
    ::close(listener_);
}

void LoopbackPrinter::stopAnswering()
{
    for (int i = 0; i < 8; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        const sockaddr_in address = loopback(port_);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        waiting_.push_back(fd);
    }
}

std::string LoopbackPrinter::received(std::chrono::milliseconds timeout)
{
    std::string bytes;
    pollfd waiting{listener_, POLLIN, 0};
    if (::poll(&waiting, 1, int(timeout.count())) <= 0)
        return bytes;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return bytes;
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{connection, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0)
            continue;
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        if (got <= 0)
            break;  // the sender shut down its side
        bytes.append(buffer, std::size_t(got));
    }
    ::close(connection);
    return bytes;
}

int closedLoopbackPort()
{
    const auto [fd, port] = boundLoopbackSocket();
    ::close(fd);
    return port;
}
