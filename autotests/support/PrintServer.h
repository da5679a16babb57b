// PrintServer: a CUPS print server of the test's own. cupsd runs on a
// socket in a private temp folder, with its own configuration, spool, state
// and cache folders, and a server folder whose only backend, "capture",
// writes each job to a file the test reads. It never starts a backend that
// probes devices, and nothing reaches the machine's own print server: the
// programs a test starts reach this one through environment() (CUPS_SERVER).
//
//   PrintServer server;
//   server.addQueue("POS-80");                        // prints: each job lands in a file
//   server.addQueue("收据打印机");                      // a Chinese name works too
//   server.addQueue("Jammed", QueueFault::Reason, "media-empty-error");
//   ChildProcess program({...}, server.environment());
//   server.nextJob("POS-80");                         // the bytes of the queue's next job
//   server.jobs("Jammed");                            // every job with its state
//
// The queues are raw: a job's bytes reach the backend unchanged.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

// How a queue's printer behaves once a job reaches it.
enum class QueueFault {
    None,    // takes the job and writes it to a file
    Stops,   // the backend asks cupsd to stop the queue; the job stays held
    Reason,  // reports a printer-state-reason (out of paper...) and never finishes
    Hangs,   // takes the job but never reads or finishes it
};

// A job of the server as the IPP job attributes describe it.
struct QueueJob {
    int id = 0;
    int state = 0;           // ipp_jstate_t: 3 pending ... 7 cancelled, 8 aborted, 9 completed
    std::string stateText;   // "completed", "canceled", ...
};

class PrintServer {
public:
    // Starts cupsd and waits until it answers. Throws std::runtime_error
    // when cupsd is missing or does not answer; its log is in the message.
    PrintServer();
    ~PrintServer();
    PrintServer(const PrintServer&) = delete;
    PrintServer& operator=(const PrintServer&) = delete;

    // The socket clients reach the server at (what CUPS_SERVER holds).
    const std::filesystem::path& socket() const { return socket_; }
    // CUPS_SERVER for the programs the test starts (and for this process's
    // own libcups calls, see useInThisProcess).
    Environment environment() const;
    // Points this process's libcups at the server (sets CUPS_SERVER).
    void useInThisProcess() const;

    // Adds an enabled raw queue that accepts jobs. reason is the
    // printer-state-reason a QueueFault::Reason queue reports.
    void addQueue(const std::string& name, QueueFault fault = QueueFault::None,
                  const std::string& reason = "media-empty-error");
    // Stops (cupsdisable) or starts (cupsenable) a queue: a stopped queue
    // keeps its jobs pending and reports the printer-state "stopped".
    void stopQueue(const std::string& name, const std::string& why = "Stopped by the test");
    void startQueue(const std::string& name);

    // The bytes of the queue's next job not yet taken, once the backend has
    // written all of it; empty when none arrived within timeout.
    std::optional<std::string> nextJob(const std::string& queue,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(15));
    // How many jobs the backend has written for the queue so far.
    int jobsWritten(const std::string& queue) const;
    // Every job the server has had for the queue (history included), oldest first.
    std::vector<QueueJob> jobs(const std::string& queue) const;
    // Waits until the queue's jobs all have ended (completed, cancelled or
    // aborted) and returns them; what they were when timeout passed otherwise.
    std::vector<QueueJob> jobsOnceEnded(const std::string& queue,
                                        std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;

    // Runs one of CUPS's own commands (lpadmin, lpstat, cupsenable ...)
    // against this server; "-h SOCKET" is added after the command.
    CommandResult command(std::vector<std::string> argv) const;
    // cupsd's error log, for a failure message.
    std::string log() const;

private:
    void writeConfiguration();
    void makeServerBin();
    void waitUntilAnswering();
    std::filesystem::path outputOf(const std::string& queue) const;

    std::filesystem::path root_;
    std::filesystem::path socket_;
    std::map<std::string, int> queueNumbers_;  // the output folder of each queue
    std::map<std::string, int> taken_;          // jobs nextJob has handed out
    std::unique_ptr<ChildProcess> cupsd_;
};
