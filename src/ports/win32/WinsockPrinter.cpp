// Winsock before windows.h, which the port headers bring in.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "WinsockPrinter.h"

#include "NetworkAddress.h"
#include "Translation.h"
#include "WideText.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// How often a printer that takes nothing is looked at again.
constexpr std::chrono::milliseconds kLookInterval{100};

void startWinsock()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}

timeval timeUntil(Clock::time_point deadline, std::chrono::milliseconds most = std::chrono::hours(1))
{
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() < 0)
        left = {};
    if (left > most)
        left = most;
    return {long(left.count() / 1000000), long(left.count() % 1000000)};
}

// A lookup runs on a thread of its own, so that a resolver that does not
// answer cannot hold the test past the deadline; it cleans up after itself.
struct Lookup {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    int status = WSATRY_AGAIN;
    ADDRINFOW* found = nullptr;
    ~Lookup()
    {
        if (found)
            FreeAddrInfoW(found);
    }
};

std::shared_ptr<Lookup> lookUp(const NetworkAddress& address, Clock::time_point deadline, bool& timedOut)
{
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, host = toWide(address.host), port = toWide(address.port)] {
        ADDRINFOW hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_protocol = IPPROTO_TCP;
        ADDRINFOW* found = nullptr;
        const int status = GetAddrInfoW(host.c_str(), port.c_str(), &hints, &found);
        std::lock_guard lock(lookup->mutex);
        lookup->status = status;
        lookup->found = found;
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    timedOut = !lookup->done.wait_until(lock, deadline, [&] { return lookup->finished; });
    return lookup;
}

// One address, connected without blocking; the socket, or INVALID_SOCKET
// with error set.
SOCKET connectWithin(const ADDRINFOW& address, Clock::time_point deadline, int& error)
{
    SOCKET s = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (s == INVALID_SOCKET) {
        error = WSAGetLastError();
        return s;
    }
    u_long nonBlocking = 1;
    ioctlsocket(s, FIONBIO, &nonBlocking);
    if (connect(s, address.ai_addr, int(address.ai_addrlen)) != 0) {
        error = WSAGetLastError();
        if (error == WSAEWOULDBLOCK) {
            fd_set writable, failed;
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            FD_SET(s, &writable);
            FD_SET(s, &failed);
            timeval wait = timeUntil(deadline);
            const int ready = select(0, nullptr, &writable, &failed, &wait);
            if (ready == 0) {
                error = int(kStalledError);
            } else if (ready < 0) {
                error = WSAGetLastError();
            } else if (FD_ISSET(s, &failed)) {
                int soError = 0;
                int length = sizeof soError;
                getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length);
                error = soError ? soError : WSAECONNREFUSED;
            } else {
                error = 0;
            }
        }
    } else {
        error = 0;
    }
    if (error != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// What the connection still holds for the printer, where Windows tells
// (SIO_TCP_INFO, Windows 10 1703 and later). A printer that reads slowly
// acknowledges bytes only in steps as large as the room it advertises, so
// any sign of it taking bytes counts: more bytes sent, fewer unacknowledged,
// or more room in its window.
// SIO_TCP_INFO and its answer, as Windows 10 1703 and later define them; the
// headers show them only to programs built for Windows 10 alone, and an
// older Windows refuses the request.
constexpr DWORD kSioTcpInfo = _WSAIORW(IOC_VENDOR, 39);
struct TcpInfoV0 {
    int State;
    ULONG Mss;
    ULONG64 ConnectionTimeMs;
    BOOLEAN TimestampsEnabled;
    ULONG RttUs;
    ULONG MinRttUs;
    ULONG BytesInFlight;
    ULONG Cwnd;
    ULONG SndWnd;
    ULONG RcvWnd;
    ULONG RcvBuf;
    ULONG64 BytesOut;
    ULONG64 BytesIn;
    ULONG BytesReordered;
    ULONG BytesRetrans;
    ULONG FastRetrans;
    ULONG DupAcksIn;
    ULONG TimeoutEpisodes;
    UCHAR SynRetrans;
};

struct Backlog {
    ULONG64 sent = 0;
    ULONG unacknowledged = 0;
    ULONG window = 0;
};

std::optional<Backlog> backlogOf(SOCKET s)
{
    DWORD version = 0;
    TcpInfoV0 info{};
    DWORD returned = 0;
    if (WSAIoctl(s, kSioTcpInfo, &version, sizeof version, &info, sizeof info, &returned, nullptr, nullptr) != 0
        || returned < sizeof info)
        return std::nullopt;
    return Backlog{info.BytesOut, info.BytesInFlight, info.SndWnd};
}

} // namespace

// Whether the printer took bytes since the last look; the first look only sets the mark.
bool WinsockPrinter::printerTookBytes()
{
    const auto now = backlogOf(socket_);
    if (!now)
        return false;
    const bool took = hasBacklog_
        && (now->sent > lastBacklog_[0] || now->unacknowledged < lastBacklog_[1] || now->window > lastBacklog_[2]);
    lastBacklog_[0] = now->sent;
    lastBacklog_[1] = now->unacknowledged;
    lastBacklog_[2] = now->window;
    hasBacklog_ = true;
    return took;
}

WinsockPrinter::WinsockPrinter(const HostDevice& place, const std::string& link, std::chrono::milliseconds stallLimit)
    : place_(place), stallLimit_(stallLimit), socket_(INVALID_SOCKET)
{
    startWinsock();
    const auto address = parseNetworkAddress(link);
    if (!address)
        throwDeviceProblem(FailureKind::Other, DeviceStep::Open, place_,
                           translate("NetworkPrinter", "the link is not of the form socket://HOST:PORT"),
                           translate("NetworkPrinter", "Connect the name to the printer again from the window "
                                                       "(right-click the port list, Network printer...)."));
    // One deadline for looking the name up and trying every address it has.
    const auto deadline = Clock::now() + stallLimit_;
    bool timedOut = false;
    const auto lookup = lookUp(*address, deadline, timedOut);
    if (timedOut)
        fail(DeviceStep::Connect, int(kStalledError));
    if (lookup->status != 0)
        throwDeviceProblem(FailureKind::NetworkUnreachable, DeviceStep::Connect, place_,
                           withArgs(translate("NetworkPrinter", "the host \"%1\" is not known (%2)"),
                                    {address->host, systemReason(DWORD(lookup->status))}),
                           translate("NetworkPrinter",
                                     "Check the printer's name or use its IP address, and check the network."));
    int error = WSAEHOSTUNREACH;
    for (const ADDRINFOW* each = lookup->found; each && socket_ == INVALID_SOCKET; each = each->ai_next)
        socket_ = connectWithin(*each, deadline, error);
    if (socket_ == INVALID_SOCKET)
        fail(DeviceStep::Connect, error);
}

WinsockPrinter::~WinsockPrinter()
{
    if (socket_ != INVALID_SOCKET)
        closesocket(socket_);
}

void WinsockPrinter::fail(DeviceStep step, int error) const
{
    throwDeviceFailure(step, place_, DWORD(error), stallLimit_);
}

// A printer that has reset the connection or closed its side takes nothing
// more: bytes still to go would be lost.
void WinsockPrinter::checkPrinterListens(DeviceStep step) const
{
    int soError = 0;
    int length = sizeof soError;
    if (getsockopt(socket_, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&soError), &length) == 0 && soError != 0)
        fail(step, soError);
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    timeval now{0, 0};
    if (select(0, &readable, nullptr, nullptr, &now) > 0) {
        char peek;
        const int got = recv(socket_, &peek, 1, MSG_PEEK);
        if (got == 0)
            fail(step, WSAEDISCON);
        if (got < 0 && WSAGetLastError() != WSAEWOULDBLOCK)
            fail(step, WSAGetLastError());
    }
}

void WinsockPrinter::write(std::string_view bytes)
{
    if (bytes.empty())
        return;
    checkPrinterListens(DeviceStep::Write);
    auto deadline = Clock::now() + stallLimit_;
    while (!bytes.empty()) {
        const int size = int(std::min<std::size_t>(bytes.size(), 1 << 16));
        const int sent = send(socket_, bytes.data(), size, 0);
        if (sent > 0) {
            bytes.remove_prefix(std::size_t(sent));
            deadline = Clock::now() + stallLimit_;
            continue;
        }
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK)
            fail(DeviceStep::Write, error);
        if (printerTookBytes())
            deadline = Clock::now() + stallLimit_;
        else if (Clock::now() >= deadline)
            fail(DeviceStep::Write, int(kStalledError));
        checkPrinterListens(DeviceStep::Write);
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(socket_, &writable);
        timeval wait = timeUntil(deadline, kLookInterval);
        select(0, nullptr, &writable, nullptr, &wait);
    }
}

// After the last byte this side is shut; the printer's orderly close says
// it read everything. What it sends back is read and dropped.
void WinsockPrinter::finish()
{
    if (shutdown(socket_, SD_SEND) != 0)
        fail(DeviceStep::Drain, WSAGetLastError());
    auto deadline = Clock::now() + stallLimit_;
    char discard[512];
    for (;;) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(socket_, &readable);
        timeval wait = timeUntil(deadline, kLookInterval);
        const int ready = select(0, &readable, nullptr, nullptr, &wait);
        if (ready < 0)
            fail(DeviceStep::Drain, WSAGetLastError());
        if (ready > 0) {
            const int got = recv(socket_, discard, sizeof discard, 0);
            if (got == 0)
                break;
            if (got < 0 && WSAGetLastError() != WSAEWOULDBLOCK)
                fail(DeviceStep::Drain, WSAGetLastError());
        } else if (printerTookBytes()) {
            deadline = Clock::now() + stallLimit_;
        } else if (Clock::now() >= deadline) {
            fail(DeviceStep::Drain, int(kStalledError));
        }
    }
    const SOCKET s = socket_;
    socket_ = INVALID_SOCKET;
    if (closesocket(s) != 0)
        fail(DeviceStep::Drain, WSAGetLastError());
}
