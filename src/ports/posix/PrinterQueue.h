// PrinterQueue: a printer queue of the system's print server (CUPS), for a
// device-name entry whose link text is "printer:QUEUE". The test's bytes go
// to the queue unchanged as one raw job, which is then watched until the
// queue has passed it on; a job the queue cannot print is cancelled, so that
// no drawer opens later when nobody expects it.
//
//   isPrinterQueue(hostPath)      whether a link's text names a queue
//   printerQueueLink(queue)       the link text for a queue
//   queueNameOf(hostPath)         the queue a link names
//   PrintSystem                   what is used of the print server (libcups;
//                                 a fake one in the tests)
//   PrinterQueueJob::open(device, system, stallLimit)
//                                 a raw job begun on the queue
//   PrinterQueueJob::write(bytes) adds bytes to the job
//   PrinterQueueJob::finish()     ends the document and watches the job: any
//                                 change the queue reports is progress; a
//                                 stopped, faulty or held job, or no change
//                                 for stallLimit, is a Failure and the job
//                                 is cancelled
//   ~PrinterQueueJob()            cancels a job that was not finished
#pragma once

#include "DeviceStep.h"
#include "HostDevice.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kPrinterQueueScheme = "printer:";

inline bool isPrinterQueue(std::string_view hostPath)
{
    return hostPath.starts_with(kPrinterQueueScheme);
}

std::string printerQueueLink(const std::string& queue);
std::string queueNameOf(std::string_view hostPath);

// A queue as the print server lists it.
struct PrinterQueueInfo {
    std::string name;
    std::string deviceUri;  // "usb://...", "socket://...", may be empty
};

// The IPP job states (RFC 8011), as the print server reports them.
enum class JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Canceled = 7, Aborted = 8, Completed = 9 };

// The IPP printer states.
enum class QueueState { Idle = 3, Processing = 4, Stopped = 5 };

// What the job and its queue say at one moment.
struct JobStatus {
    JobState job = JobState::Pending;
    std::vector<std::string> jobReasons;      // job-state-reasons
    QueueState queue = QueueState::Idle;
    std::vector<std::string> queueReasons;    // printer-state-reasons
    std::string queueMessage;                 // printer-state-message
    bool operator==(const JobStatus&) const = default;
};

// The print server's side, as small as the job needs. Every call returns
// false (or nothing) on failure, and lastError() then says why.
class PrintSystem {
public:
    enum class Error { None, NoSuchQueue, NotAccepting, Unreachable, Other };

    virtual ~PrintSystem() = default;
    virtual std::vector<PrinterQueueInfo> queues() = 0;
    // A new job's id, 0 on failure.
    virtual int createJob(const std::string& queue, const std::string& title) = 0;
    virtual bool startDocument(const std::string& queue, int job) = 0;
    virtual bool writeDocument(std::string_view bytes) = 0;
    virtual bool finishDocument(const std::string& queue) = 0;
    virtual std::optional<JobStatus> status(const std::string& queue, int job) = 0;
    virtual bool cancelJob(const std::string& queue, int job) = 0;
    virtual Error lastError() const = 0;
    virtual std::string lastErrorText() const = 0;
};

// libcups, on the server CUPS_SERVER (or the client configuration) names.
std::unique_ptr<PrintSystem> makeCupsPrintSystem();

// How the watch passes time; the tests pass it without waiting.
struct WatchClock {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep;  // empty: the thread sleeps
    std::chrono::milliseconds pollInterval{100};
};

class PrinterQueueJob {
public:
    static PrinterQueueJob open(const HostDevice& device, std::unique_ptr<PrintSystem> system,
                         std::chrono::milliseconds stallLimit, WatchClock clock = {});
    ~PrinterQueueJob();
    PrinterQueueJob(PrinterQueueJob&& other) noexcept;
    PrinterQueueJob& operator=(PrinterQueueJob&&) = delete;
    PrinterQueueJob(const PrinterQueueJob&) = delete;
    PrinterQueueJob& operator=(const PrinterQueueJob&) = delete;

    void write(std::string_view bytes);
    void finish();
    const HostDevice& device() const { return device_; }

private:
    PrinterQueueJob(HostDevice device, std::unique_ptr<PrintSystem> system, std::chrono::milliseconds stallLimit,
             WatchClock clock);
    void watch();
    [[noreturn]] void failAndCancel(const JobStatus& status, bool silent);
    [[noreturn]] void failOnSystem(DeviceStep step);
    void cancel();

    HostDevice device_;
    std::string queue_;
    std::unique_ptr<PrintSystem> system_;
    std::chrono::milliseconds stallLimit_;
    WatchClock clock_;
    int job_ = 0;
    bool done_ = false;  // finished and passed on, or cancelled: nothing left to cancel
};

// Why a queue's state keeps a job from printing, in the operator's
// language ("out of paper (media-empty-error)"); empty when nothing does.
std::string queueFault(const JobStatus& status);
