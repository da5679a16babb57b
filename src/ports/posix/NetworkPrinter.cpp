#include "NetworkPrinter.h"

#include "DeviceError.h"
#include "Translation.h"

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kLookupTimedOut = 1;  // no resolver status is positive

// A host name (letters, digits, dots, hyphens, underscores), an IPv4
// address, or an IPv6 address with its colons and a zone after "%".
constexpr std::size_t kLongestHostName = 253;

bool isHost(std::string_view host)
{
    if (host.empty() || host.size() > kLongestHostName || host.starts_with('-') || host.starts_with('.'))
        return false;
    for (const char c : host) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && std::string_view(".-_:%").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool isPortNumber(std::string_view port)
{
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const int number = std::stoi(std::string(port));
    return number >= 1 && number <= 65535;
}

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left <= 0 ? 0 : int(left);
}

// A name lookup that may take as long as the resolver likes (a DNS server
// that never answers, several search domains) runs on a thread of its own;
// the caller waits for it only until the deadline and then leaves it to
// finish and clean up by itself.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int status = EAI_AGAIN;
    addrinfo* found = nullptr;
    ~Lookup()
    {
        if (found)
            ::freeaddrinfo(found);
    }
};

// The addresses of host, or the resolver's status (EAI_AGAIN when the
// deadline passed first).
std::pair<int, std::shared_ptr<Lookup>> lookUp(const NetworkAddress& address, Clock::time_point deadline)
{
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host = address.host, port = address.port] {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
        std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->found = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    if (!lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; }))
        return {kLookupTimedOut, lookup};
    return {lookup->status, lookup};
}

// One address: connect without blocking, then wait for the outcome until
// the deadline. Returns the socket, or -1 with errno set.
int connectWithin(const addrinfo& address, Clock::time_point deadline)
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
                ready = ::poll(&entry, 1, millisecondsUntil(deadline));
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
    if (!isHost(host) || !isPortNumber(port))
        return std::nullopt;
    return NetworkAddress{std::string(host), std::string(port)};
}

std::string networkPrinterLinkFor(std::string_view host, std::string_view port)
{
    const std::string_view typedHost = host;
    if (host.size() >= 2 && host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    // Any port, so that the host is judged on its own.
    if (host.size() > kLongestHostName)
        throw Failure(FailureKind::Other,
                      withArgs(translate("NetworkPrinter", "The host \"%1\" is too long: a host name or address has "
                                                           "at most %2 characters. Type the printer's name or its "
                                                           "address, such as 192.168.1.50."),
                               {typedText(typedHost), std::to_string(kLongestHostName)}));
    const auto parsed = parseNetworkAddress(networkPrinterLink(std::string(host), 9100));
    if (!parsed || parsed->host != host)
        throw Failure(FailureKind::Other,
                      withArgs(translate("NetworkPrinter", "\"%1\" is not a host name or IP address. Type the "
                                                           "printer's name (letters, digits, dots and hyphens) or its "
                                                           "address, such as 192.168.1.50 or fe80::1."),
                               {typedText(typedHost)}));
    if (!isPortNumber(port))
        throw Failure(port.find_first_not_of("0123456789") == std::string_view::npos && !port.empty()
                          ? FailureKind::OutOfRange
                          : FailureKind::NotANumber,
                      withArgs(translate("NetworkPrinter", "\"%1\" is not a port. Type a number from 1 to 65535 "
                                                           "(9100 on most receipt printers)."),
                               {typedText(port)}));
    return networkPrinterLink(std::string(host), std::stoi(std::string(port)));
}

int connectToNetworkPrinter(const HostDevice& device, std::chrono::milliseconds stallLimit)
{
    const auto address = parseNetworkAddress(device.hostPath);
    if (!address)
        throwDeviceProblem(FailureKind::Other, DeviceStep::Open, device,
                           translate("NetworkPrinter", "the link is not of the form socket://HOST:PORT"),
                           translate("NetworkPrinter", "Connect the name to the printer again from the window "
                                                       "(right-click the port list, Network printer...)."));
    // One deadline for looking the name up and trying every address it has.
    const auto deadline = Clock::now() + stallLimit;
    const auto [status, lookup] = lookUp(*address, deadline);
    if (status == kLookupTimedOut)
        throwDeviceFailure(DeviceStep::Connect, device, kStalledError, stallLimit);
    if (status != 0)
        throwDeviceProblem(FailureKind::NetworkUnreachable, DeviceStep::Connect, device,
                           withArgs(translate("NetworkPrinter", "the host \"%1\" is not known (%2)"),
                                    {address->host, ::gai_strerror(status)}),
                           translate("NetworkPrinter",
                                     "Check the printer's name or use its IP address, and check the network."));
    int fd = -1;
    int error = EHOSTUNREACH;
    for (const addrinfo* each = lookup->found; each && fd < 0; each = each->ai_next) {
        fd = connectWithin(*each, deadline);
        if (fd < 0)
            error = errno;
    }
    if (fd < 0)
        throwDeviceFailure(DeviceStep::Connect, device, error, stallLimit);
    return fd;
}
