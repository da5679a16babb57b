#include "NetworkPrinter.h"

#include "DeviceError.h"
#include "Translation.h"

#include <cerrno>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool isPortNumber(std::string_view port)
{
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const int number = std::stoi(std::string(port));
    return number >= 1 && number <= 65535;
}

// One address: connect without blocking, then wait for the outcome within
// the stall limit. Returns the socket, or -1 with errno set.
int connectWithin(const addrinfo& address, std::chrono::milliseconds stallLimit)
{
    const int fd = ::socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                            address.ai_protocol);
    if (fd < 0)
        return -1;
    int error = 0;
    if (::connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd entry{fd, POLLOUT, 0};
            int ready;
            do {
                ready = ::poll(&entry, 1, int(stallLimit.count()));
            } while (ready < 0 && errno == EINTR);
            socklen_t length = sizeof error;
            if (ready == 0)
                error = kStalledError;
            else if (ready < 0 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

} // namespace

std::string networkPrinterLink(const std::string& host, int port)
{
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(kNetworkPrinterScheme) + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<NetworkAddress> parseNetworkAddress(std::string_view text)
{
    if (!isNetworkPrinter(text))
        return std::nullopt;
    text.remove_prefix(kNetworkPrinterScheme.size());
    if (text.ends_with('/'))
        text.remove_suffix(1);
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    if (host.empty() || host.find_first_of("[]/ ") != std::string_view::npos || !isPortNumber(port))
        return std::nullopt;
    return NetworkAddress{std::string(host), std::string(port)};
}

int connectToNetworkPrinter(const HostDevice& device, std::chrono::milliseconds stallLimit)
{
    const auto address = parseNetworkAddress(device.hostPath);
    if (!address)
        throwDeviceProblem(FailureKind::Other, DeviceStep::Open, device,
                           translate("NetworkPrinter", "the link is not of the form socket://HOST:PORT"),
                           translate("NetworkPrinter", "Connect the name to the printer again from the window "
                                                       "(right-click the port list, Network printer...)."));
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int status = ::getaddrinfo(address->host.c_str(), address->port.c_str(), &hints, &found); status != 0)
        throwDeviceProblem(FailureKind::NetworkUnreachable, DeviceStep::Connect, device,
                           withArgs(translate("NetworkPrinter", "the host \"%1\" is not known (%2)"),
                                    {address->host, ::gai_strerror(status)}),
                           translate("NetworkPrinter",
                                     "Check the printer's name or use its IP address, and check the network."));
    int fd = -1;
    int error = EHOSTUNREACH;
    for (const addrinfo* each = found; each && fd < 0; each = each->ai_next) {
        fd = connectWithin(*each, stallLimit);
        if (fd < 0)
            error = errno;
    }
    ::freeaddrinfo(found);
    if (fd < 0)
        throwDeviceFailure(DeviceStep::Connect, device, error, stallLimit);
    return fd;
}
