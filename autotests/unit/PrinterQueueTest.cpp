// Printer queues over a fake print system, the same rules for CUPS and the
// Windows spooler: the bytes go unchanged as one raw job (XPS_PASS where a
// driver refuses RAW); a job counts only once the queue has passed it on;
// every state that keeps it from printing, and a queue that makes no
// progress for the stall limit, is a failure that names the queue and its
// state, and the job is cancelled. Runs on Linux and, in the Windows build,
// under Wine.
#include "FailureOf.h"
#include "PrinterQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// A print system whose job runs through the statuses it is given, one for
// each look, the last one for ever after.
struct FakeServer {
    // Settings of the fake server, set by each test before printing.
    PrintSystem::Tools tools = PrintSystem::Tools::Cups;
    // Two queues, one with a non-ASCII name; they are listed in the message for a queue that does
    // not exist.
    std::vector<PrinterQueueInfo> queues{{"POS-80", "usb://EPSON/TM-T20"}, {"收据打印机", "socket://10.0.0.5:9100"}};
    PrintSystem::Error startError = PrintSystem::Error::None;
    std::vector<std::string> refusedDatatypes;
    bool writeWorks = true;
    bool cancelWorks = true;
    // By default the job is completed at the first look.
    std::vector<JobStatus> statuses{JobStatus{JobState::Completed, {}, QueueState::Idle, {}, {}, 0}};
    // What happened.
    std::string queue;
    // Records each datatype startJob was asked for, in order.
    std::vector<std::string> datatypesTried;
    std::string document;
    bool ended = false;
    int looks = 0;
    // Job numbers that cancelJob was called with.
    std::vector<int> cancelled;
};

class FakePrintSystem : public PrintSystem {
public:
    explicit FakePrintSystem(FakeServer& server) : server_(server) {}
    Tools tools() const override { return server_.tools; }
    std::vector<PrinterQueueInfo> queues() override { return server_.queues; }
    // Records the queue and datatype; a datatype in refusedDatatypes fails with DatatypeRefused,
    // otherwise startError decides, and only success returns job 42 (0 on failure).
    int startJob(const std::string& queue, const std::string&, const std::string& datatype) override
    {
        server_.queue = queue;
        server_.datatypesTried.push_back(datatype);
        const auto& refused = server_.refusedDatatypes;
        error_ = std::find(refused.begin(), refused.end(), datatype) != refused.end() ? Error::DatatypeRefused
                                                                                      : server_.startError;
        return error_ == Error::None ? 42 : 0;
    }
    bool write(std::string_view bytes) override
    {
        // The bytes are kept even when the write is made to fail.
        server_.document += bytes;
        error_ = server_.writeWorks ? Error::None : Error::Other;
        return server_.writeWorks;
    }
    // Marks the job as ended and always reports success.
    bool endJob() override { return server_.ended = true; }
    std::optional<JobStatus> status(int) override
    {
        // Each look takes the next status and counts one more look; after the last it repeats: {A,
        // B} gives A, B, B, B.
        const std::size_t look = std::size_t(server_.looks++);
        return server_.statuses[std::min(look, server_.statuses.size() - 1)];
    }
    bool cancelJob(int job) override
    {
        // The job number is recorded even when cancelling is made to fail.
        server_.cancelled.push_back(job);
        error_ = server_.cancelWorks ? Error::None : Error::Other;
        return server_.cancelWorks;
    }
    Error lastError() const override { return error_; }
    // Any error gives the text "server says no", which the expected messages quote.
    std::string lastErrorText() const override { return error_ == Error::None ? "" : "server says no"; }

private:
    FakeServer& server_;
    Error error_ = Error::None;
};

// Time that passes only when the watch sleeps.
struct FakeTime {
    // Starts at the clock's epoch, so elapsed is the sum of all sleeps.
    std::chrono::steady_clock::time_point now{};
    WatchClock clock()
    {
        // The sleep function only moves now forward by its step; the 100 ms matches the stall
        // test, where 5 looks span 0.4 s.
        return {[this] { return now; }, [this](std::chrono::milliseconds step) { now += step; }, 100ms};
    }
    std::chrono::milliseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    }
};

PrinterQueueJob begin(FakeServer& server, FakeTime& time, const std::string& queue = "POS-80")
{
    // Every job here is for LPT1 with a 10-second stall limit, the "10 seconds" the stall messages
    // name.
    return PrinterQueueJob(std::make_unique<FakePrintSystem>(server), {"LPT1", queue}, 10s, time.clock());
}

// Sends the bytes as the printer tests do (in two writes) and ends the job.
void print(FakeServer& server, FakeTime& time, const std::string& queue = "POS-80")
{
    PrinterQueueJob job = begin(server, time, queue);
    // The length is given because the third byte is zero, which would end a plain C string;
    // together the two writes make 5 bytes.
    job.write(std::string_view("\x1b\x70\x00", 3));
    job.write("\x19\xfa");
    job.finish();
}

// Builds a status with the given job state, queue state, reasons, message and pages printed.
JobStatus status(JobState job, QueueState queue = QueueState::Processing, std::vector<std::string> reasons = {},
                 std::string message = {}, std::uint64_t progress = 0)
{
    return JobStatus{job, {}, queue, std::move(reasons), std::move(message), progress};
}

TEST(PrinterQueue, AJobCountsOnceTheQueueHasPassedItOnItsBytesUnchanged)
{
    FakeServer server;
    // Four looks: waiting, printing, printing with a low-paper warning (not a failure), then
    // completed.
    server.statuses = {status(JobState::Pending, QueueState::Idle), status(JobState::Processing),
                       status(JobState::Processing, QueueState::Processing, {"media-low-warning"}),
                       status(JobState::Completed, QueueState::Idle)};
    FakeTime time;
    print(server, time, "收据打印机");
    EXPECT_EQ(server.queue, "收据打印机");
    // RAW is accepted, so no other datatype is tried.
    EXPECT_EQ(server.datatypesTried, std::vector<std::string>{"RAW"});
    EXPECT_EQ(server.document, std::string("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_TRUE(server.ended);
    EXPECT_EQ(server.looks, 4);
    EXPECT_TRUE(server.cancelled.empty());
}

TEST(PrinterQueue, TakesXpsPassThroughWhereTheDriverRefusesRaw)
{
    FakeServer server;
    server.refusedDatatypes = {"RAW"};
    FakeTime time;
    print(server, time);
    // After RAW is refused, XPS_PASS is tried and the bytes still arrive unchanged.
    EXPECT_EQ(server.datatypesTried, (std::vector<std::string>{"RAW", "XPS_PASS"}));
    EXPECT_EQ(server.document, std::string("\x1b\x70\x00\x19\xfa", 5));

    FakeServer neither;
    neither.refusedDatatypes = {"RAW", "XPS_PASS"};
    EXPECT_THAT(failureOf([&] { print(neither, time); }),
                HasSubstr("Could not open LPT1 (printer POS-80): the print server refused the job for POS-80: "
                          "server says no."));
    // No job was begun, so nothing is cancelled.
    EXPECT_TRUE(neither.cancelled.empty());
}

struct FaultRow {
    std::string name;
    std::vector<JobStatus> statuses;
    FailureKind kind;
    std::vector<std::string> mentions;
    // Whether the failure must cancel job 42 and say so in its text.
    bool cancels;  // a job that has ended at the server needs no cancelling
};

class PrinterQueueFault : public testing::TestWithParam<FaultRow> {};

TEST_P(PrinterQueueFault, IsAFailureThatNamesTheQueueAndCancelsTheJob)
{
    FakeServer server;
    server.statuses = GetParam().statuses;
    FakeTime time;
    const Failure failure = caughtFailure([&] { print(server, time); });
    EXPECT_EQ(failure.kind(), GetParam().kind);
    EXPECT_THAT(failure.what(), HasSubstr("Could not finish sending to LPT1 (printer POS-80): the printer queue POS-80 "));
    for (const std::string& mention : GetParam().mentions)
        EXPECT_THAT(failure.what(), HasSubstr(mention));
    EXPECT_EQ(server.cancelled, GetParam().cancels ? std::vector<int>{42} : std::vector<int>{});
    // "; the job was cancelled" is in the text exactly when the row expects a cancel.
    EXPECT_EQ(std::string(failure.what()).find("; the job was cancelled") != std::string::npos, GetParam().cancels);
    // A queue that says what is wrong fails at the first look.
    if (GetParam().kind != FailureKind::Stalled) {
        EXPECT_LT(time.elapsed(), 1s);
    }
}

// Most rows fail at the first look; OutOfPaper at the second, where an error reason outweighs a
// warning beside it. Aborted and CancelledElsewhere end at the server, so they are not cancelled.
const FaultRow kFaultRows[] = {
    {"Stopped", {status(JobState::Pending, QueueState::Stopped, {"paused"}, "Paused by the operator")},
     FailureKind::DeviceGone, {"the queue is stopped", "paused (paused)", "\"Paused by the operator\""}, true},
    {"OutOfPaper", {status(JobState::Processing), status(JobState::Processing, QueueState::Processing,
                                                          {"media-empty-error", "media-low-warning"})},
     FailureKind::OutOfPaper, {"out of paper (media-empty-error)"}, true},
    {"MediaNeeded", {status(JobState::Processing, QueueState::Processing, {"media-needed"})},
     FailureKind::OutOfPaper, {"out of paper (media-needed)"}, true},
    {"PaperJam", {status(JobState::Processing, QueueState::Processing, {"media-jam-error"})},
     FailureKind::DeviceGone, {"paper jam (media-jam-error)"}, true},
    {"Offline", {status(JobState::Processing, QueueState::Processing, {"offline-report"})},
     FailureKind::DeviceGone, {"offline (offline-report)"}, true},
    {"CoverOpen", {status(JobState::Processing, QueueState::Processing, {"cover-open-error"})},
     FailureKind::DeviceGone, {"cover open"}, true},
    {"WaitingForTheOperator", {status(JobState::Processing, QueueState::Processing, {"user-intervention-error"})},
     FailureKind::DeviceGone, {"waiting for the operator (user-intervention-error)"}, true},
    {"AnyOtherError", {status(JobState::Processing, QueueState::Processing, {"com.vendor-cutter-error"})},
     FailureKind::DeviceGone, {"com.vendor-cutter-error"}, true},
    {"Held", {status(JobState::Held, QueueState::Idle)}, FailureKind::DeviceGone,
     {"held, waiting for the operator"}, true},
    {"JobStopped", {status(JobState::Stopped, QueueState::Idle)}, FailureKind::DeviceGone, {"job is stopped"}, true},
    {"Aborted", {status(JobState::Processing), status(JobState::Aborted, QueueState::Idle)}, FailureKind::DeviceGone,
     {"gave the job up"}, false},
    {"CancelledElsewhere", {status(JobState::Canceled, QueueState::Idle)}, FailureKind::DeviceGone,
     {"cancelled at the print server"}, false},
    // Waiting, or printing without a word, for the whole stall limit.
    {"NeverStarts", {status(JobState::Pending, QueueState::Processing)}, FailureKind::Stalled,
     {"no progress with the job for 10 seconds", "the job is waiting"}, true},
    {"PrintsForEver", {status(JobState::Processing, QueueState::Processing, {"media-low-warning"})},
     FailureKind::Stalled, {"no progress with the job for 10 seconds", "the job is being printed"}, true},
};
INSTANTIATE_TEST_SUITE_P(States, PrinterQueueFault, testing::ValuesIn(kFaultRows),
                         [](const auto& row) { return row.param.name; });

// The stall limit runs from the last change the queue reported: a queue that
// moves on now and then is not given up, one that stops moving is, after
// exactly the limit.
TEST(PrinterQueue, TheStallLimitRunsFromTheLastChange)
{
    // Looks at 0 to 400 ms are pending; from 500 ms the job prints with no further change, so the
    // limit runs from 500 ms and the failure comes between 10.5 s and 10.7 s, not at 10 s.
    FakeServer server;
    // 5 looks pending (0.4 s), then printing without a change.
    server.statuses.assign(5, status(JobState::Pending, QueueState::Idle));
    server.statuses.push_back(status(JobState::Processing));
    FakeTime time;
    const Failure failure = caughtFailure([&] { print(server, time); });
    EXPECT_EQ(failure.kind(), FailureKind::Stalled);
    EXPECT_GE(time.elapsed(), 10s + 500ms);
    EXPECT_LE(time.elapsed(), 10s + 700ms);
    EXPECT_EQ(server.cancelled, std::vector<int>{42});
}

// Pages printed every 5 seconds for 30 seconds, the state unchanged: slow,
// but moving.
TEST(PrinterQueue, PagesPrintedCountAsProgress)
{
    FakeServer server;
    server.statuses.clear();
    // The pages count goes up every 50 looks (5 s), so no stretch of 10 s passes without a change;
    // the job completes after 300 looks, about 30 s.
    for (std::uint64_t look = 0; look < 300; ++look)
        server.statuses.push_back(status(JobState::Processing, QueueState::Processing, {}, {}, look / 50));
    server.statuses.push_back(status(JobState::Completed, QueueState::Idle));
    FakeTime time;
    print(server, time);
    EXPECT_GE(time.elapsed(), 29s);
    EXPECT_TRUE(server.cancelled.empty());
}

// The hint names the tools of the platform's print system.
TEST(PrinterQueue, AJobThatCannotBeCancelledSaysToRemoveIt)
{
    const struct {
        PrintSystem::Tools tools;
        std::string hint;
    } rows[] = {
        {PrintSystem::Tools::Cups, "let the queue print again (cupsenable POS-80)"},
        {PrintSystem::Tools::WindowsSpooler, "resume it in Settings > Printers"},
    };
    for (const auto& row : rows) {
        FakeServer server;
        server.tools = row.tools;
        // The queue is stopped and the cancel fails, so the text must tell how to remove the job,
        // with a hint that depends on the print system's tools.
        server.statuses = {status(JobState::Pending, QueueState::Stopped)};
        server.cancelWorks = false;
        FakeTime time;
        const std::string text = failureOf([&] { print(server, time); });
        EXPECT_THAT(text, HasSubstr("the job could not be cancelled (server says no): remove it from the queue"));
        EXPECT_THAT(text, HasSubstr(row.hint));
    }
}

// A job begun and never finished (the test failed while writing, or ended
// early) is cancelled.
TEST(PrinterQueue, AFailedWriteAndAnUnfinishedJobAreCancelled)
{
    FakeServer failing;
    failing.writeWorks = false;
    FakeTime time;
    {
        // The failed write leaves the job unfinished, and when job leaves scope, job 42 must be
        // cancelled.
        PrinterQueueJob job = begin(failing, time);
        EXPECT_THAT(failureOf([&] { job.write("x"); }),
                    HasSubstr("Could not write to LPT1 (printer POS-80): the print server refused the job for POS-80: "
                              "server says no."));
    }
    EXPECT_EQ(failing.cancelled, std::vector<int>{42});

    FakeServer abandoned;
    {
        // Ended without finish: the job is cancelled and endJob is never called.
        PrinterQueueJob job = begin(abandoned, time);
        job.write("half");
    }
    EXPECT_EQ(abandoned.cancelled, std::vector<int>{42});
    EXPECT_FALSE(abandoned.ended);
}

TEST(PrinterQueue, AJobThatCannotBeBegunSaysWhy)
{
    const struct {
        PrintSystem::Error error;
        PrintSystem::Tools tools;
        std::vector<PrinterQueueInfo> queues;
        FailureKind kind;
        std::string mention;
    } rows[] = {
        {PrintSystem::Error::NoSuchQueue, PrintSystem::Tools::Cups, {{"POS-80", ""}, {"收据打印机", ""}},
         FailureKind::NotFound,
         "there is no printer queue Gone.\nPrinter queues: POS-80, 收据打印机. Connect LPT1 to a printer"},
        {PrintSystem::Error::NoSuchQueue, PrintSystem::Tools::WindowsSpooler, {}, FailureKind::NotFound,
         "there is no printer queue Gone.\nThis computer has no printer queue. Connect LPT1 to a printer"},
        {PrintSystem::Error::NotAccepting, PrintSystem::Tools::Cups, {}, FailureKind::DeviceGone,
         "does not accept jobs.\nLet it accept jobs again (cupsaccept Gone)"},
        {PrintSystem::Error::Unreachable, PrintSystem::Tools::Cups, {}, FailureKind::NetworkUnreachable,
         "the print server cannot be reached: server says no.\nCheck that CUPS runs"},
        {PrintSystem::Error::Unreachable, PrintSystem::Tools::WindowsSpooler, {}, FailureKind::NetworkUnreachable,
         "the print server cannot be reached: server says no.\nCheck that the Print Spooler service runs"},
        {PrintSystem::Error::Other, PrintSystem::Tools::Cups, {}, FailureKind::Other,
         "refused the job for Gone: server says no"},
    };
    for (const auto& row : rows) {
        // Labels any failure in the loop with the row's expected mention.
        SCOPED_TRACE(row.mention);
        FakeServer server;
        server.startError = row.error;
        server.tools = row.tools;
        server.queues = row.queues;
        FakeTime time;
        const Failure failure = caughtFailure([&] { print(server, time, "Gone"); });
        EXPECT_EQ(failure.kind(), row.kind);
        EXPECT_THAT(failure.what(), HasSubstr("Could not open LPT1 (printer Gone): "));
        EXPECT_THAT(failure.what(), HasSubstr(row.mention));
        // The job was never begun, so nothing may be cancelled.
        EXPECT_TRUE(server.cancelled.empty());
    }
}

TEST(PrinterQueue, TheSchemeNamesAQueueAndNothingElse)
{
    // A queue link made from a name gives the same name back and is a printer queue.
    EXPECT_TRUE(isPrinterQueue(printerQueueLink("收据打印机")));
    EXPECT_EQ(queueNameOf(printerQueueLink("收据打印机")), "收据打印机");
    EXPECT_EQ(queueDestination("收据打印机"), "printer 收据打印机");
    // A link with no name after the scheme, a device path and a socket address are not printer
    // queues.
    EXPECT_FALSE(isPrinterQueue("printer:"));
    EXPECT_FALSE(isPrinterQueue("/dev/usb/lp0"));
    EXPECT_FALSE(isPrinterQueue("socket://printer:9100"));
}

} // namespace
