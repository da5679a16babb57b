// PrinterQueue: a test's bytes sent as one raw job to a printer queue of the
// system (the operator's choice "printer:QUEUE"), and the job watched until
// the queue has passed it on. A job the queue holds stopped, in error,
// offline, out of paper or waiting for the operator, or one that makes no
// progress for the stall limit, is a failure that names the queue and its
// state, and the job is cancelled, so that no drawer opens later when nobody
// expects it. The system's spooler is reached through Spooler, so the rules
// are checked on any machine against a made-up one.
//
//   SpoolerJob job(spooler, place, stallLimit)  opens the queue, starts the job
//   job.write(bytes)     hands bytes to the job
//   job.finish()         ends the job and waits until the queue has passed it on
//   ~SpoolerJob()   a job not finished is cancelled
#pragma once

#include "DeviceStep.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::string_view kPrinterQueueScheme = "printer:";

inline bool isPrinterQueue(std::string_view text)
{
    return text.starts_with(kPrinterQueueScheme) && text.size() > kPrinterQueueScheme.size();
}

// What holds a job back, from the job's and the queue's own status.
enum class QueueProblem { None, Paused, Error, Offline, PaperOut, OperatorNeeded };

struct JobStatus {
    bool held = true;            // the queue still holds the job
    bool passedOn = false;       // it reports the job printed or sent on
    QueueProblem problem = QueueProblem::None;
    std::uint64_t progress = 0;  // anything that grows while the job moves (bytes, pages)
};

// The system's spooler, one queue at a time. Calls return 0 or the system's
// error code.
class Spooler {
public:
    virtual ~Spooler() = default;
    virtual unsigned long open(const std::string& queue) = 0;
    // A document of the datatype ("RAW", "XPS_PASS"); its job's id in jobId.
    virtual unsigned long startJob(const std::string& datatype, unsigned long& jobId) = 0;
    virtual unsigned long write(std::string_view bytes) = 0;  // all of them
    virtual unsigned long endJob() = 0;
    virtual JobStatus status(unsigned long jobId) = 0;
    virtual void cancel(unsigned long jobId) = 0;
    // The system's reason for an error code, in the user's language.
    virtual std::string reason(unsigned long error) const = 0;
};

// The error a driver gives for a datatype it does not take (Windows'
// ERROR_INVALID_DATATYPE).
inline constexpr unsigned long kDatatypeRefused = 1804;
// The error for a queue the system does not have (ERROR_INVALID_PRINTER_NAME).
inline constexpr unsigned long kNoSuchQueue = 1801;

// Where the job goes, as a failure text names it: the port as the window
// names it and the queue's name.
struct QueuePlace {
    std::string portLabel;  // "LPT1"
    std::string queue;      // "POS-80"
};

// The time the watch goes by; tests give their own.
struct JobClock {
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
    std::function<void(std::chrono::milliseconds)> sleep;
};

class SpoolerJob {
public:
    SpoolerJob(Spooler& spooler, QueuePlace place, std::chrono::milliseconds stallLimit, JobClock clock = {});
    ~SpoolerJob();
    SpoolerJob(const SpoolerJob&) = delete;
    SpoolerJob& operator=(const SpoolerJob&) = delete;

    void write(std::string_view bytes);
    void finish();

    // "printer POS-80": where a name leads, as failure texts and tooltips say it.
    static std::string destination(const std::string& queue);

private:
    [[noreturn]] void fail(DeviceStep step, unsigned long error);
    [[noreturn]] void failHeld(QueueProblem problem);
    void watch();

    Spooler& spooler_;
    QueuePlace place_;
    std::chrono::milliseconds stallLimit_;
    JobClock clock_;
    unsigned long jobId_ = 0;
    bool started_ = false;
    bool finished_ = false;
};
