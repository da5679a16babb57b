#include "PrinterQueue.h"

#include "DeviceFailure.h"
#include "Translation.h"

#include <algorithm>
#include <thread>

namespace {

// A printer-state-reason keyword without its severity suffix.
std::string_view withoutSeverity(std::string_view reason)
{
    for (const std::string_view suffix : {"-error", "-warning", "-report"})
        if (reason.ends_with(suffix))
            return reason.substr(0, reason.size() - suffix.size());
    return reason;
}

// The reasons that keep a printer from printing, as the operator would say it.
std::string reasonPhrase(std::string_view keyword)
{
    if (keyword == "media-empty" || keyword == "media-needed")
        return translate("PrinterQueue", "out of paper");
    if (keyword == "media-jam")
        return translate("PrinterQueue", "paper jam");
    if (keyword == "offline")
        return translate("PrinterQueue", "offline");
    if (keyword == "paused" || keyword == "stopped" || keyword == "stopping" || keyword == "moving-to-paused")
        return translate("PrinterQueue", "paused");
    if (keyword == "door-open" || keyword == "cover-open")
        return translate("PrinterQueue", "cover open");
    if (keyword == "shutdown")
        return translate("PrinterQueue", "switched off");
    if (keyword == "timed-out")
        return translate("PrinterQueue", "not answering");
    // Windows' "the printer needs the operator", which IPP has no keyword for.
    if (keyword == "user-intervention")
        return translate("PrinterQueue", "waiting for the operator");
    return {};
}

// "out of paper (media-empty-error)"; empty for a reason that lets the
// printer print (a warning, or the print server's own notes).
std::string faultOf(const std::string& reason)
{
    if (reason == "none" || reason.ends_with("-warning"))
        return {};
    const std::string phrase = reasonPhrase(withoutSeverity(reason));
    if (phrase.empty() && !reason.ends_with("-error"))
        return {};
    if (phrase.empty())
        return reason;
    //: A printer's problem and the print server's keyword for it: "out of paper (media-empty-error)".
    return withArgs(translate("PrinterQueue", "%1 (%2)"), {phrase, reason});
}

std::string jobStateText(JobState state)
{
    switch (state) {
    case JobState::Pending:
        return translate("PrinterQueue", "the job is waiting");
    case JobState::Held:
        return translate("PrinterQueue", "the job is held, waiting for the operator");
    case JobState::Processing:
        return translate("PrinterQueue", "the job is being printed");
    case JobState::Stopped:
        return translate("PrinterQueue", "the job is stopped");
    case JobState::Canceled:
        return translate("PrinterQueue", "the job was cancelled at the print server");
    case JobState::Aborted:
        return translate("PrinterQueue", "the print server gave the job up");
    case JobState::Completed:
        return translate("PrinterQueue", "the job was printed");
    }
    return {};
}

void joinTo(std::string& list, const std::string& item)
{
    if (item.empty())
        return;
    //: Between two states of a printer queue.
    list += (list.empty() ? "" : translate("PrinterQueue", "; ")) + item;
}

// What keeps the queue itself from printing: stopped, and its faults.
std::string queueFaults(const JobStatus& status)
{
    std::string faults;
    if (status.queue == QueueState::Stopped)
        joinTo(faults, translate("PrinterQueue", "the queue is stopped"));
    for (const std::string& reason : status.queueReasons)
        joinTo(faults, faultOf(reason));
    return faults;
}

// The whole state, for a failure text: the queue's problems, the job's,
// and the message the print server gives with them.
std::string stateText(const JobStatus& status)
{
    std::string text = queueFaults(status);
    joinTo(text, jobStateText(status.job));
    if (!status.queueMessage.empty())
        joinTo(text, "\"" + status.queueMessage + "\"");
    return text;
}

bool ended(JobState state)
{
    return state == JobState::Canceled || state == JobState::Aborted || state == JobState::Completed;
}

bool outOfPaper(const JobStatus& status)
{
    return std::any_of(status.queueReasons.begin(), status.queueReasons.end(), [](const std::string& reason) {
        const std::string_view keyword = withoutSeverity(reason);
        return !reason.ends_with("-warning") && (keyword == "media-empty" || keyword == "media-needed");
    });
}

} // namespace

std::string printerQueueLink(const std::string& queue)
{
    return std::string(kPrinterQueueScheme) + queue;
}

std::string queueNameOf(std::string_view text)
{
    return std::string(text.starts_with(kPrinterQueueScheme) ? text.substr(kPrinterQueueScheme.size()) : text);
}

std::string queueDestination(const std::string& queue)
{
    return withArgs(translate("PrinterQueue", "printer %1"), {queue});
}

std::string queueFault(const JobStatus& status)
{
    std::string faults = queueFaults(status);
    if (status.job == JobState::Held || status.job == JobState::Stopped || status.job == JobState::Canceled
        || status.job == JobState::Aborted)
        joinTo(faults, jobStateText(status.job));
    return faults;
}

PrinterQueueJob::PrinterQueueJob(std::unique_ptr<PrintSystem> system, QueuePlace place,
                                 std::chrono::milliseconds stallLimit, WatchClock clock)
    : system_(std::move(system)), place_(std::move(place)), stallLimit_(stallLimit), clock_(std::move(clock))
{
    // The bytes go to the printer unchanged: RAW, or XPS_PASS on a Windows
    // driver that takes no RAW document.
    job_ = system_->startJob(place_.queue, "Kestrova PX9 test", "RAW");
    if (job_ == 0 && system_->lastError() == PrintSystem::Error::DatatypeRefused)
        job_ = system_->startJob(place_.queue, "Kestrova PX9 test", "XPS_PASS");
    if (job_ == 0)
        failOnSystem(DeviceStep::Open);
}

// A job that was begun and not passed on must not print later: whatever
// stopped the test (a failure, a signal's orderly end) cancels it.
PrinterQueueJob::~PrinterQueueJob()
{
    cancel();
}

void PrinterQueueJob::write(std::string_view bytes)
{
    if (!bytes.empty() && !system_->write(bytes))
        failOnSystem(DeviceStep::Write);
}

void PrinterQueueJob::finish()
{
    if (done_)
        return;
    if (!system_->endJob())
        failOnSystem(DeviceStep::Drain);
    watch();
}

// Until the queue has passed the job on. Any change of what the job and the
// queue say counts as progress; the same state for the whole stall limit
// does not.
void PrinterQueueJob::watch()
{
    std::optional<JobStatus> last;
    auto lastChange = clock_.now();
    while (true) {
        const std::optional<JobStatus> status = system_->status(job_);
        if (!status)
            failOnSystem(DeviceStep::Drain);
        if (status->job == JobState::Completed) {
            done_ = true;
            return;
        }
        if (!queueFault(*status).empty())
            failAndCancel(*status, false);
        if (status != last) {
            last = status;
            lastChange = clock_.now();
        } else if (clock_.now() - lastChange >= stallLimit_) {
            failAndCancel(*status, true);
        }
        if (clock_.sleep)
            clock_.sleep(clock_.pollInterval);
        else
            std::this_thread::sleep_for(clock_.pollInterval);
    }
}

void PrinterQueueJob::cancel()
{
    if (done_ || job_ == 0)
        return;
    done_ = true;
    system_->cancelJob(job_);
}

// Every failure text opens with the step, the port and the queue: "Could
// not open LPT1 (printer POS-80): ", then the reason and, on the next line,
// what the operator can do.
void PrinterQueueJob::fail(FailureKind kind, DeviceStep step, const std::string& reason, const std::string& hint)
{
    const std::string headline = withArgs(failedStepPattern(step), {place_.portLabel, queueDestination(place_.queue)});
    throw Failure(kind, FailureText{headline, reasonSentence(reason), hint});
}

// The failed job ends with what the cancel did: cancelled, or still at the
// queue (the operator must remove it).
void PrinterQueueJob::failAndCancel(const JobStatus& status, bool silent)
{
    const std::string& queue = place_.queue;
    const bool alreadyEnded = ended(status.job);
    const bool cancelled = alreadyEnded || system_->cancelJob(job_);
    done_ = true;
    std::string reason =
        silent ? withArgs(translate("PrinterQueue", "the printer queue %1 made no progress with the job for %2 "
                                                    "seconds (%3)"),
                          {queue, secondsText(stallLimit_), stateText(status)})
               : withArgs(translate("PrinterQueue", "the printer queue %1 cannot print the job: %2"),
                          {queue, stateText(status)});
    if (!alreadyEnded)
        reason += cancelled ? translate("PrinterQueue", "; the job was cancelled")
                            : withArgs(translate("PrinterQueue", "; the job could not be cancelled (%1): remove it "
                                                                 "from the queue before it prints"),
                                       {system_->lastErrorText()});
    const FailureKind kind = silent ? FailureKind::Stalled
        : outOfPaper(status)        ? FailureKind::OutOfPaper
                                    : FailureKind::DeviceGone;
    fail(kind, DeviceStep::Drain, reason,
         system_->tools() == PrintSystem::Tools::Cups
             ? withArgs(translate("PrinterQueue", "Check the printer (switched on, paper, cover, cable), then let the "
                                                  "queue print again (cupsenable %1) and try again."),
                        {queue})
             : translate("PrinterQueue", "Check the printer (switched on, paper, cover, cable), then resume it in "
                                         "Settings > Printers (or Devices and Printers) and try again."));
}

void PrinterQueueJob::failOnSystem(DeviceStep step)
{
    const PrintSystem::Error error = system_->lastError();
    const std::string text = system_->lastErrorText();
    const std::string& queue = place_.queue;
    const bool cups = system_->tools() == PrintSystem::Tools::Cups;
    cancel();
    switch (error) {
    case PrintSystem::Error::NoSuchQueue: {
        std::string names;
        for (const PrinterQueueInfo& each : system_->queues())
            //: Between two printer queues of a list.
            names += (names.empty() ? "" : translate("PrinterQueue", ", ")) + each.name;
        fail(FailureKind::NotFound, step, withArgs(translate("PrinterQueue", "there is no printer queue %1"), {queue}),
             (names.empty() ? translate("PrinterQueue", "This computer has no printer queue.")
                            : withArgs(translate("PrinterQueue", "Printer queues: %1."), {names}))
                 + " "
                 + withArgs(translate("PrinterQueue", "Connect %1 to a printer: right-click the port list in the "
                                                      "window and choose \"Connect %1 to\"."),
                            {place_.portLabel}));
    }
    case PrintSystem::Error::NotAccepting:
        fail(FailureKind::DeviceGone, step,
             withArgs(translate("PrinterQueue", "the printer queue %1 does not accept jobs"), {queue}),
             cups ? withArgs(translate("PrinterQueue", "Let it accept jobs again (cupsaccept %1)."), {queue})
                  : translate("PrinterQueue", "Resume the printer in Settings > Printers (or Devices and Printers) "
                                              "and try again."));
    case PrintSystem::Error::Unreachable:
        fail(FailureKind::NetworkUnreachable, step,
             withArgs(translate("PrinterQueue", "the print server cannot be reached: %1"), {text}),
             cups ? translate("PrinterQueue", "Check that CUPS runs on this computer (systemctl status cups).")
                  : translate("PrinterQueue", "Check that the Print Spooler service runs on this computer "
                                              "(services.msc)."));
    case PrintSystem::Error::None:
    case PrintSystem::Error::DatatypeRefused:
    case PrintSystem::Error::Other:
        break;
    }
    fail(FailureKind::Other, step,
         withArgs(translate("PrinterQueue", "the print server refused the job for %1: %2"), {queue, text}), {});
}
