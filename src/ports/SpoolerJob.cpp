/*
 * Sends a test's bytes through Spooler as one job. Each spooler error, held-job problem or stall
 * becomes a Failure that names the port and the queue. The constructor opens the queue and starts
 * the job, write passes bytes on, and finish ends the document and polls the status until the
 * queue lets the job go. started_ and finished_ together decide whether a failure or the
 * destructor still has a job to cancel.
 */
#include "SpoolerJob.h"

#include "Failure.h"
#include "Translation.h"

#include <cstdio>
#include <thread>

namespace {

// How often the job is looked at while the queue holds it.
constexpr std::chrono::milliseconds kWatchInterval{100};

// "%g" drops trailing zeros, so a 5000 ms limit reads "5" and 2500 ms reads "2.5".
std::string secondsText(std::chrono::milliseconds limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(limit).count());
    return text;
}

struct ProblemText {
    FailureKind kind;
    std::string state;
    std::string hint;
};

// Maps a problem to the failure kind, the state text and the operator's hint. Error, None and any
// other value fall through to the generic queue-error text after the switch.
ProblemText problemText(QueueProblem problem)
{
    switch (problem) {
    case QueueProblem::Paused:
        return {FailureKind::Other, translate("PrinterQueue", "the queue is paused"),
                translate("PrinterQueue", "Resume the printer in Settings > Printers (or Devices and Printers) and "
                                          "try again.")};
    case QueueProblem::Offline:
        return {FailureKind::DeviceGone, translate("PrinterQueue", "the printer is offline"),
                translate("DeviceError", "The device is gone or nothing is attached to it: check that it is plugged "
                                         "in and switched on.")};
    case QueueProblem::PaperOut:
        return {FailureKind::OutOfPaper, translate("PrinterQueue", "the printer is out of paper"),
                translate("DeviceError", "The printer is out of paper: load paper and try again.")};
    case QueueProblem::OperatorNeeded:
        return {FailureKind::Other, translate("PrinterQueue", "the printer is waiting for the operator"),
                translate("PrinterQueue", "Look at the printer (cover, paper, a message on its panel) and try "
                                          "again.")};
    case QueueProblem::Error:
    case QueueProblem::None:
        break;
    }
    return {FailureKind::Other, translate("PrinterQueue", "the queue reports an error for the job"),
            translate("PrinterQueue", "Open the printer's queue to see what is wrong, then try again.")};
}

} // namespace

std::string SpoolerJob::destination(const std::string& queue)
{
    return withArgs(translate("PrinterQueue", "printer %1"), {queue});
}

SpoolerJob::SpoolerJob(Spooler& spooler, QueuePlace place, std::chrono::milliseconds stallLimit,
                                 JobClock clock)
    : spooler_(spooler), place_(std::move(place)), stallLimit_(stallLimit), clock_(std::move(clock))
{
    // With no sleep supplied, the watch blocks the calling thread between looks.
    if (!clock_.sleep)
        clock_.sleep = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); };
    // started_ is still false here, so fail cancels nothing and can report a missing queue as
    // NotFound.
    if (const unsigned long error = spooler_.open(place_.queue))
        fail(DeviceStep::Open, error);
    // The bytes go to the printer unchanged: RAW, or XPS_PASS on a driver
    // that takes no RAW document.
    unsigned long error = spooler_.startJob("RAW", jobId_);
    // Only the datatype refusal gets a second try with XPS_PASS; any other error from the RAW
    // start fails at once.
    if (error == kDatatypeRefused)
        error = spooler_.startJob("XPS_PASS", jobId_);
    if (error)
        fail(DeviceStep::Open, error);
    started_ = true;
}

SpoolerJob::~SpoolerJob()
{
    // A test that failed half-way leaves nothing in the queue to print later.
    if (started_ && !finished_)
        spooler_.cancel(jobId_);
}

void SpoolerJob::write(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (const unsigned long error = spooler_.write(bytes))
        fail(DeviceStep::Write, error);
}

void SpoolerJob::finish()
{
    // fail cancels the started job before throwing, so finished_ is set there and the destructor
    // does not cancel it again.
    if (const unsigned long error = spooler_.endJob())
        fail(DeviceStep::Drain, error);
    watch();
    // finished_ is set only when watch returns normally. Every failing path in watch sets it
    // itself before throwing.
    finished_ = true;
}

// The job counts once the queue has passed it on; a problem, or no progress
// within the stall limit, ends it.
void SpoolerJob::watch()
{
    // The first look only records the baseline progress. Each later change in progress pushes the
    // deadline a full stall limit forward. For example, with a 5000 ms limit and the 100 ms
    // interval, about fifty looks without any change end in Stalled.
    std::uint64_t lastProgress = 0;
    auto deadline = clock_.now() + stallLimit_;
    for (bool first = true;; first = false) {
        const JobStatus status = spooler_.status(jobId_);
        // A job the queue no longer holds, or one it reports as passed on, has succeeded, whatever
        // problem is reported with it.
        if (!status.held || status.passedOn)
            return;
        if (status.problem != QueueProblem::None)
            failHeld(status.problem);
        if (first || status.progress != lastProgress) {
            lastProgress = status.progress;
            if (!first)
                deadline = clock_.now() + stallLimit_;
        }
        if (clock_.now() >= deadline) {
            // The job is cancelled and finished_ set before the throw, so the destructor does not
            // cancel it a second time.
            spooler_.cancel(jobId_);
            finished_ = true;
            throw Failure(FailureKind::Stalled,
                          withArgs(failedStepPattern(DeviceStep::Drain), {place_.portLabel, destination(place_.queue)})
                              + withArgs(translate("PrinterQueue", "the queue did not pass the job on to the "
                                                                   "printer within %1 seconds; it was cancelled. "
                                                                   "Check that the printer is switched on and has paper."),
                                         {secondsText(stallLimit_)}));
        }
        clock_.sleep(kWatchInterval);
    }
}

void SpoolerJob::failHeld(QueueProblem problem)
{
    // The cancel comes first so that the held job cannot print after the failure; finished_ then
    // keeps the destructor from repeating the cancel.
    spooler_.cancel(jobId_);
    finished_ = true;
    const ProblemText text = problemText(problem);
    throw Failure(text.kind,
                  withArgs(failedStepPattern(DeviceStep::Drain), {place_.portLabel, destination(place_.queue)})
                      + withArgs(translate("PrinterQueue", "%1 (queue %2); the job was cancelled."),
                                 {text.state, place_.queue})
                      + "\n" + text.hint);
}

void SpoolerJob::fail(DeviceStep step, unsigned long error)
{
    // Before the job has started there is nothing to cancel. This covers failures in open and in
    // either startJob call.
    if (started_) {
        spooler_.cancel(jobId_);
        finished_ = true;
    }
    // Only an open-time kNoSuchQueue, before any job exists, counts as a missing queue. That case
    // adds the reconnect hint and uses kind NotFound; everything else is Other.
    const bool missing = step == DeviceStep::Open && !started_ && error == kNoSuchQueue;
    std::string text = withArgs(failedStepPattern(step), {place_.portLabel, destination(place_.queue)})
        + withArgs(translate("DeviceError", "%1."), {spooler_.reason(error)});
    if (missing)
        text += "\n"
            + withArgs(translate("PrinterQueue", "This computer has no printer named %1 now: connect %2 to one of "
                                                 "its printers from the window (right-click the port list)."),
                       {place_.queue, place_.portLabel});
    // The raw code is kept as a system_category error_code next to the translated text.
    throw Failure(missing ? FailureKind::NotFound : FailureKind::Other, text,
                  std::error_code(int(error), std::system_category()));
}
