// LoopbackPrinter: a network printer of the test's own on 127.0.0.1. The
// kernel queues the connection and its bytes until the test reads them, so
// a sender of a few hundred kilobytes or less needs no thread beside it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

class LoopbackPrinter {
public:
    LoopbackPrinter();  // listening on a free port
    ~LoopbackPrinter();
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    int port() const { return port_; }
    std::string address() const { return "socket://127.0.0.1:" + std::to_string(port_); }
    // Takes the next connection and returns everything sent on it once the
    // sender has shut down its side, or what arrived within timeout.
    std::string received(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Fills the queue of connections waiting to be taken, so that a further
    // attempt to connect is dropped and waits for an answer that never comes.
    void stopAnswering();

private:
    int listener_ = -1;
    std::vector<int> waiting_;  // the connections that fill the queue
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens: connecting there is refused.
int closedLoopbackPort();
