// LoopbackPrinter: a network printer of the test's own on 127.0.0.1. A
// thread of its own takes each connection, reads it as a printer does until
// the sender shuts down its side, and then closes the connection, which is
// what tells the sender that the job arrived.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackPrinter {
public:
    enum class Reading {
        Everything,  // reads at once, closes after the sender's end
        Nothing,     // takes the connection and closes it at once, unread
        Slowly,      // reads in small bites with pauses (see SlowReading)
        NeverCloses, // reads everything but keeps the connection open
    };

    // How a printer that reads slowly reads: bites of so many bytes with a
    // pause after each, from a receive buffer of so many bytes (0: the
    // system's), so that the sender sees its bytes taken little by little.
    struct SlowReading {
        int bite = 16;
        std::chrono::milliseconds pause{125};  // 128 bytes a second
        int receiveBuffer = 0;
    };

    // Listening on ip (any 127.x.y.z) and port, a free one by default.
    explicit LoopbackPrinter(Reading reading = Reading::Everything, const std::string& ip = "127.0.0.1", int port = 0);
    explicit LoopbackPrinter(SlowReading slow);
    ~LoopbackPrinter();
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    int port() const { return port_; }
    std::string address() const { return "socket://" + ip_ + ":" + std::to_string(port_); }
    // The bytes of the next connection once the sender has shut down its
    // side, or what had arrived of it when timeout passed.
    std::string received(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Fills the queue of connections waiting to be taken, so that a further
    // attempt to connect is dropped and waits for an answer that never comes.
    void stopAnswering();

private:
    void serve();
    void readConnection(int connection);

    Reading reading_;
    SlowReading slow_;
    std::string ip_;
    int listener_ = -1;
    std::vector<int> waiting_;  // the connections that fill the queue
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> jobs_;  // connections read to their end
    std::string current_;           // the connection being read
    bool answering_ = true;
    bool parked_ = false;           // the thread takes no more connections
    std::atomic<bool> stop_{false};
    std::vector<int> kept_;         // connections a printer that never closes keeps
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens: connecting there is refused.
int closedLoopbackPort();
