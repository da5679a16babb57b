// Printer queues over a fake print server: a job is reported printed only
// once the queue has passed it on; every state that keeps it from printing,
// and a queue that makes no progress for the stall limit, is a failure that
// names the queue and its state, and the job is cancelled.
#include "DeviceFolder.h"
#include "DosDevices.h"
#include "FailureOf.h"
#include "PrinterQueue.h"
#include "TestDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

// A print server whose job runs through the statuses it is given, one for
// each look, the last one for ever after.
struct FakeServer {
    std::vector<PrinterQueueInfo> queues{{"POS-80", "usb://EPSON/TM-T20"}, {"收据打印机", "socket://10.0.0.5:9100"}};
    PrintSystem::Error createError = PrintSystem::Error::None;
    bool cancelWorks = true;
    std::vector<JobStatus> statuses{JobStatus{JobState::Completed, {}, QueueState::Idle, {}, {}}};
    // What happened.
    std::string queue;
    std::string document;
    bool finished = false;
    int looks = 0;
    std::vector<int> cancelled;
};

class FakePrintSystem : public PrintSystem {
public:
    explicit FakePrintSystem(FakeServer& server) : server_(server) {}
    std::vector<PrinterQueueInfo> queues() override { return server_.queues; }
    int createJob(const std::string& queue, const std::string&) override
    {
        error_ = server_.createError;
        server_.queue = queue;
        return error_ == Error::None ? 42 : 0;
    }
    bool startDocument(const std::string&, int job) override { return job == 42; }
    bool writeDocument(std::string_view bytes) override
    {
        server_.document += bytes;
        return true;
    }
    bool finishDocument(const std::string&) override { return server_.finished = true; }
    std::optional<JobStatus> status(const std::string&, int) override
    {
        const std::size_t look = std::size_t(server_.looks++);
        return server_.statuses[std::min(look, server_.statuses.size() - 1)];
    }
    bool cancelJob(const std::string&, int job) override
    {
        server_.cancelled.push_back(job);
        error_ = server_.cancelWorks ? Error::None : Error::Other;
        return server_.cancelWorks;
    }
    Error lastError() const override { return error_; }
    std::string lastErrorText() const override { return error_ == Error::None ? "" : "server says no"; }

private:
    FakeServer& server_;
    Error error_ = Error::None;
};

// Time that passes only when the watch sleeps.
struct FakeTime {
    std::chrono::steady_clock::time_point now{};
    WatchClock clock()
    {
        return {[this] { return now; }, [this](std::chrono::milliseconds step) { now += step; }, 100ms};
    }
    std::chrono::milliseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    }
};

HostDevice queueDevice(const std::string& queue = "POS-80")
{
    return HostDevice{"lpt1:", printerQueueLink(queue), PortKind::Parallel, {}, std::nullopt};
}

// Sends the bytes as the printer tests do (in two writes) and ends the job.
void print(FakeServer& server, FakeTime& time, const std::string& queue = "POS-80")
{
    PrinterQueueJob job =
        PrinterQueueJob::open(queueDevice(queue), std::make_unique<FakePrintSystem>(server), 10s, time.clock());
    job.write(std::string_view("\x1b\x70\x00", 3));
    job.write("\x19\xfa");
    job.finish();
}

JobStatus status(JobState job, QueueState queue = QueueState::Processing, std::vector<std::string> reasons = {},
                 std::string message = {})
{
    return JobStatus{job, {}, queue, std::move(reasons), std::move(message)};
}

TEST(PrinterQueue, AJobCountsOnceTheQueueHasPassedItOn)
{
    FakeServer server;
    server.statuses = {status(JobState::Pending, QueueState::Idle), status(JobState::Processing),
                       status(JobState::Processing, QueueState::Processing, {"media-low-warning"}),
                       status(JobState::Completed, QueueState::Idle)};
    FakeTime time;
    print(server, time);
    EXPECT_EQ(server.queue, "POS-80");
    EXPECT_EQ(server.document, std::string("\x1b\x70\x00\x19\xfa", 5));
    EXPECT_TRUE(server.finished);
    EXPECT_EQ(server.looks, 4);
    EXPECT_TRUE(server.cancelled.empty());
}

struct FaultRow {
    std::string name;
    std::vector<JobStatus> statuses;
    FailureKind kind;
    std::vector<std::string> mentions;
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
    EXPECT_THAT(failure.what(), HasSubstr("LPT1 (printer:POS-80)"));
    EXPECT_THAT(failure.what(), HasSubstr("printer queue POS-80"));
    for (const std::string& mention : GetParam().mentions)
        EXPECT_THAT(failure.what(), HasSubstr(mention));
    EXPECT_EQ(server.cancelled, GetParam().cancels ? std::vector<int>{42} : std::vector<int>{});
    EXPECT_EQ(std::string(failure.what()).find("; the job was cancelled") != std::string::npos, GetParam().cancels);
    // A queue that says what is wrong fails at the first look.
    if (GetParam().kind != FailureKind::Stalled) {
        EXPECT_LT(time.elapsed(), 1s);
    }
}

const FaultRow kFaultRows[] = {
    {"Stopped", {status(JobState::Pending, QueueState::Stopped, {"paused"}, "Paused by the operator")},
     FailureKind::DeviceGone, {"the queue is stopped", "paused (paused)", "\"Paused by the operator\""}, true},
    {"OutOfPaper", {status(JobState::Processing), status(JobState::Processing, QueueState::Processing,
                                                          {"media-empty-error", "media-low-warning"})},
     FailureKind::OutOfPaper, {"out of paper (media-empty-error)"}, true},
    {"MediaNeeded", {status(JobState::Processing, QueueState::Processing, {"media-needed"})},
     FailureKind::OutOfPaper, {"out of paper (media-needed)"}, true},
    {"Offline", {status(JobState::Processing, QueueState::Processing, {"offline-report"})},
     FailureKind::DeviceGone, {"offline (offline-report)"}, true},
    {"CoverOpen", {status(JobState::Processing, QueueState::Processing, {"cover-open-error"})},
     FailureKind::DeviceGone, {"cover open"}, true},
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

TEST(PrinterQueue, AJobThatCannotBeCancelledSaysToRemoveIt)
{
    FakeServer server;
    server.statuses = {status(JobState::Pending, QueueState::Stopped)};
    server.cancelWorks = false;
    FakeTime time;
    EXPECT_THAT(failureOf([&] { print(server, time); }),
                HasSubstr("the job could not be cancelled (server says no): remove it from the queue"));
}

// A job begun and never finished (the test failed while writing) is cancelled.
TEST(PrinterQueue, AnUnfinishedJobIsCancelled)
{
    FakeServer server;
    FakeTime time;
    {
        PrinterQueueJob job =
            PrinterQueueJob::open(queueDevice(), std::make_unique<FakePrintSystem>(server), 10s, time.clock());
        job.write("half");
        PrinterQueueJob moved = std::move(job);
    }
    EXPECT_EQ(server.cancelled, std::vector<int>{42});
    EXPECT_FALSE(server.finished);
}

TEST(PrinterQueue, AJobThatCannotBeBegunSaysWhy)
{
    const struct {
        PrintSystem::Error error;
        FailureKind kind;
        std::string mention;
    } rows[] = {
        {PrintSystem::Error::NoSuchQueue, FailureKind::NotFound,
         "there is no printer queue Gone.\nPrinter queues: POS-80, 收据打印机. Connect LPT1 to a printer"},
        {PrintSystem::Error::NotAccepting, FailureKind::DeviceGone,
         "does not accept jobs.\nLet it accept jobs again (cupsaccept Gone)"},
        {PrintSystem::Error::Unreachable, FailureKind::NetworkUnreachable,
         "the print server (CUPS) cannot be reached: server says no"},
        {PrintSystem::Error::Other, FailureKind::Other, "refused the job for Gone: server says no"},
    };
    for (const auto& row : rows) {
        FakeServer server;
        server.createError = row.error;
        FakeTime time;
        const Failure failure = caughtFailure([&] { print(server, time, "Gone"); });
        EXPECT_EQ(failure.kind(), row.kind);
        EXPECT_THAT(failure.what(), HasSubstr("Could not open LPT1 (printer:Gone): "));
        EXPECT_THAT(failure.what(), HasSubstr(row.mention));
        EXPECT_TRUE(server.cancelled.empty());
    }
}

TEST(PrinterQueue, AChineseQueueNameTravelsUnchanged)
{
    FakeServer server;
    server.statuses = {status(JobState::Pending, QueueState::Stopped)};
    FakeTime time;
    EXPECT_THAT(failureOf([&] { print(server, time, "收据打印机"); }),
                HasSubstr("Could not finish sending to LPT1 (printer:收据打印机): the printer queue 收据打印机 "));
    EXPECT_EQ(server.queue, "收据打印机");
    EXPECT_EQ(queueNameOf(printerQueueLink("收据打印机")), "收据打印机");
}

// The link text is read as a queue, not as a path beside the folder's entries.
TEST(PrinterQueue, AFolderEntryLinkedToAQueueLeadsToIt)
{
    ScratchConfigHome scratch;
    scratch.link("lpt2", "printer:收据打印机");
    const HostDevice device = DeviceFolder::forCurrentUser().locate("lpt2:");
    EXPECT_EQ(device.hostPath, "printer:收据打印机");
    EXPECT_TRUE(device.openPath.empty());
}

} // namespace
