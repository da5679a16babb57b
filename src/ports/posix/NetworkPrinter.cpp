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
