// PrinterQueue: a printer queue of the system (CUPS on Linux, the spooler on
// Windows), for a port name the operator connected to "printer:QUEUE". The
// test's bytes go to the queue unchanged as one raw job, which is then
// watched until the queue has passed it on; a job the queue cannot print is
// cancelled, so that no drawer opens later when nobody expects it. The rules
// and their failure texts are the same on both platforms; each platform's
// print system sits behind PrintSystem (libcups in posix, the spooler in
// win32, a fake one in the tests).
//
//   isPrinterQueue(text)          whether a link or stored choice names a queue
//   printerQueueLink(queue)       the text for a queue: "printer:POS-80"
//   queueNameOf(text)             the queue such a text names
//   queueDestination(queue)       "printer POS-80": where a name leads, as
//                                 failure texts and tooltips say it
//   PrinterQueueJob job(system, place, stallLimit)
//                                 a raw job begun on the queue (RAW, or
//                                 XPS_PASS where the driver takes no RAW)
//   job.write(bytes)              adds bytes to the job
//   job.finish()                  ends the document and watches the job: any
//                                 change the queue reports is progress; a
//                                 stopped, faulty or held job, or no change
//                                 for stallLimit, is a Failure and the job
//                                 is cancelled
//   ~PrinterQueueJob()            cancels a job that was not finished
#pragma once

#include "DeviceStep.h"
#include "Failure.h"
#include "RoutedPort.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kPrinterQueueScheme = "printer:";

inline bool isPrinterQueue(std::string_view text)
{
    return text.starts_with(kPrinterQueueScheme) && text.size() > kPrinterQueueScheme.size();
}

std::string printerQueueLink(const std::string& queue);
std::string queueNameOf(std::string_view text);
std::string queueDestination(const std::string& queue);

// A queue as the print system lists it.
struct PrinterQueueInfo {
    std::string name;
    std::string deviceUri;  // where it prints: "usb://...", "socket://...", Windows' port "USB001"; may be empty
};

// The IPP job states (RFC 8011); the Windows spooler's job bits are read as these.
enum class JobState { Pending = 3, Held = 4, Processing = 5, Stopped = 6, Canceled = 7, Aborted = 8, Completed = 9 };

// The IPP printer states.
enum class QueueState { Idle = 3, Processing = 4, Stopped = 5 };

// What the job and its queue say at one moment. Any change from one look to
// the next counts as progress.
struct JobStatus {
    JobState job = JobState::Pending;
    std::vector<std::string> jobReasons;      // job-state-reasons
    QueueState queue = QueueState::Idle;
    std::vector<std::string> queueReasons;    // printer-state-reasons, IPP keywords
    std::string queueMessage;                 // printer-state-message
    std::uint64_t progress = 0;               // anything that grows while the job moves (pages printed)
    bool operator==(const JobStatus&) const = default;
};

// The print system's side, as small as the job needs, one job at a time.
// Every call returns false (or 0, or nothing) on failure, and lastError()
// then says why.
class PrintSystem {
public:
    enum class Error { None, NoSuchQueue, NotAccepting, DatatypeRefused, Unreachable, Other };
    // Whose tools a hint names to let a queue print again.
    enum class Tools { Cups, WindowsSpooler };

    virtual ~PrintSystem() = default;
    virtual Tools tools() const = 0;
    virtual std::vector<PrinterQueueInfo> queues() = 0;
    // A new job on queue with one document of datatype ("RAW", "XPS_PASS")
    // begun; the job's id, 0 on failure.
    virtual int startJob(const std::string& queue, const std::string& title, const std::string& datatype) = 0;
    virtual bool write(std::string_view bytes) = 0;  // all of them
    virtual bool endJob() = 0;
    virtual std::optional<JobStatus> status(int job) = 0;
    virtual bool cancelJob(int job) = 0;
    virtual Error lastError() const = 0;
    // The system's reason, in the user's language where the system has one.
    virtual std::string lastErrorText() const = 0;
};

// Where the job goes, as a failure text names it.
struct QueuePlace {
    std::string portLabel;  // the port as the window names it: "LPT1"
    std::string queue;      // "POS-80"
};

// How the watch passes time; the tests pass it without waiting.
struct WatchClock {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep;  // empty: the thread sleeps
    std::chrono::milliseconds pollInterval{100};
};

class PrinterQueueJob : public RoutedPort {
public:
    PrinterQueueJob(std::unique_ptr<PrintSystem> system, QueuePlace place, std::chrono::milliseconds stallLimit,
                    WatchClock clock = {});
    ~PrinterQueueJob() override;
    PrinterQueueJob(const PrinterQueueJob&) = delete;
    PrinterQueueJob& operator=(const PrinterQueueJob&) = delete;

    void write(std::string_view bytes) override;
    void finish() override;

private:
    void watch();
    [[noreturn]] void failAndCancel(const JobStatus& status, bool silent);
    [[noreturn]] void failOnSystem(DeviceStep step);
    [[noreturn]] void fail(FailureKind kind, DeviceStep step, const std::string& reason, const std::string& hint);
    void cancel();

    std::unique_ptr<PrintSystem> system_;
    QueuePlace place_;
    std::chrono::milliseconds stallLimit_;
    WatchClock clock_;
    int job_ = 0;
    bool done_ = false;  // finished and passed on, or cancelled: nothing left to cancel
};

// Why a queue's state keeps a job from printing, in the operator's
// language ("out of paper (media-empty-error)"); empty when nothing does.
std::string queueFault(const JobStatus& status);
