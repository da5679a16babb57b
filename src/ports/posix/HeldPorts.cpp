#include "HeldPorts.h"

#include <atomic>
#include <csignal>
#include <sys/file.h>
#include <sys/ioctl.h>

namespace {

// Read by the signal handler, so every field it trusts is published before
// the descriptor that makes the slot live.
struct HeldPort {
    volatile std::sig_atomic_t fd = -1;
    volatile std::sig_atomic_t restore = 0;
    termios settings {};
};

// A printer test holds at most one device channel and one serial link.
HeldPort heldPorts[4];

HeldPort* slotFor(int fd)
{
    for (HeldPort& port : heldPorts)
        if (port.fd == fd)
            return &port;
    return nullptr;
}

extern "C" void releaseAndEnd(int signal)
{
    for (const HeldPort& port : heldPorts) {
        if (port.fd < 0)
            continue;
        if (port.restore)
            ::tcsetattr(port.fd, TCSANOW, &port.settings);
        ::ioctl(port.fd, TIOCNXCL);
        ::flock(port.fd, LOCK_UN);
    }
    // The handler was reset on entry: the signal, pending until the handler
    // returns, now ends the program with its usual status.
    ::raise(signal);
}

} // namespace

void holdPort(int fd, const termios* restore)
{
    HeldPort* port = slotFor(fd);
    if (!port)
        port = slotFor(-1);
    if (!port)
        return;
    port->restore = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (restore)
        port->settings = *restore;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    port->restore = restore ? 1 : 0;
    port->fd = fd;
}

void releasePort(int fd)
{
    if (HeldPort* port = slotFor(fd)) {
        port->fd = -1;
        port->restore = 0;
    }
}

void releasePortsOnTerminatingSignals()
{
    struct sigaction action {};
    action.sa_handler = releaseAndEnd;
    action.sa_flags = SA_RESETHAND;
    constexpr int kTerminating[] = {SIGTERM, SIGINT, SIGHUP};
    sigemptyset(&action.sa_mask);
    for (int signal : kTerminating)
        sigaddset(&action.sa_mask, signal);  // one handler runs at a time
    for (int signal : kTerminating)
        ::sigaction(signal, &action, nullptr);
}
