// A raw job to a printer queue over a made-up spooler: the datatype the job
// starts with, the bytes it carries, each state the queue can hold it in,
// the cancel after every failure, and the stall limit on a clock of the
// test's own. Runs on Linux and, in the Windows build, under Wine.
#include "SpoolerJob.h"

#include "FailureOf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

using ::testing::HasSubstr;

namespace {

using namespace std::chrono_literals;

// Records every call the job makes and returns the errors each test sets; a start that is not
// refused always sets job id 42, which is why every cancel below is checked against 42.
struct FakeSpooler : Spooler {
    std::string openedQueue;
    unsigned long openError = 0;
    std::vector<std::string> datatypesTried;
    std::vector<std::string> refusedDatatypes;
    unsigned long writeError = 0;
    std::string written;
    bool ended = false;
    std::vector<unsigned long> cancelled;
    // What each look at the job finds; the last one stays.
    std::deque<JobStatus> statuses{JobStatus{false, false, QueueProblem::None, 0}};

    unsigned long open(const std::string& queue) override
    {
        openedQueue = queue;
        return openError;
    }
    unsigned long startJob(const std::string& datatype, unsigned long& jobId) override
    {
        datatypesTried.push_back(datatype);
        for (const std::string& refused : refusedDatatypes)
            if (refused == datatype)
                return kDatatypeRefused;
        jobId = 42;
        return 0;
    }
    unsigned long write(std::string_view bytes) override
    {
        written += bytes;
        return writeError;
    }
    unsigned long endJob() override
    {
        ended = true;
        return 0;
    }
    JobStatus status(unsigned long) override
    {
        // Each look takes the front status and pops it only while others remain, so the last
        // status repeats for every later look.
        const JobStatus status = statuses.front();
        if (statuses.size() > 1)
            statuses.pop_front();
        return status;
    }
    void cancel(unsigned long jobId) override { cancelled.push_back(jobId); }
    std::string reason(unsigned long error) const override { return "system error " + std::to_string(error); }
};

// A clock that moves only when the watch sleeps.
struct TestClock {
    std::chrono::steady_clock::time_point time{};
    // Sleeping advances the stored time by exactly the wait, so fake time moves only as far as the
    // job sleeps.
    JobClock clock()
    {
        return {[this] { return time; }, [this](std::chrono::milliseconds wait) { time += wait; }};
    }
};

JobStatus held(QueueProblem problem = QueueProblem::None, std::uint64_t progress = 0)
{
    return {true, false, problem, progress};
}

// A port name and a queue name; the failure texts show both, as "LPT1 (printer POS-80)".
const QueuePlace kPlace{"LPT1", "POS-80"};

TEST(SpoolerJob, SendsTheBytesUnchangedAsOneRawJobAndCountsItOncePassedOn)
{
    // The length is given because the bytes contain a NUL, at which the constructor taking only a
    // C string would stop.
    const std::string bytes("\x1b\x70\x00\x19\xfa\r\n\xbb\xb6\xd3\xad", 11);
    // Runs once for each of two different last statuses; each must let finish end the job without
    // any cancel.
    for (const JobStatus last : {JobStatus{false, false, QueueProblem::None, 0}, JobStatus{true, true}}) {
        FakeSpooler spooler;
        // Progress goes from 0 to 4 before the last status is reached.
        spooler.statuses = {held(QueueProblem::None, 0), held(QueueProblem::None, 4), last};
        TestClock time;
        {
            SpoolerJob job(spooler, {"LPT2", "收据打印机"}, 10s, time.clock());
            job.write(bytes.substr(0, 4));
            job.write(bytes.substr(4));
            job.finish();
        }
        // The spooler is opened by the queue name, the second QueuePlace field, kept as given.
        EXPECT_EQ(spooler.openedQueue, "收据打印机");
        EXPECT_EQ(spooler.datatypesTried, std::vector<std::string>{"RAW"});
        EXPECT_EQ(spooler.written, bytes);
        EXPECT_TRUE(spooler.ended);
        EXPECT_TRUE(spooler.cancelled.empty());
    }
}

TEST(SpoolerJob, TakesXpsPassThroughWhereTheDriverRefusesRaw)
{
    FakeSpooler spooler;
    // With RAW refused the job starts with XPS_PASS instead; with both refused the constructor
    // throws a message carrying the spooler's reason text.
    spooler.refusedDatatypes = {"RAW"};
    TestClock time;
    SpoolerJob job(spooler, kPlace, 10s, time.clock());
    job.finish();
    EXPECT_EQ(spooler.datatypesTried, (std::vector<std::string>{"RAW", "XPS_PASS"}));

    FakeSpooler neither;
    neither.refusedDatatypes = {"RAW", "XPS_PASS"};
    const std::string text = failureOf([&] { SpoolerJob(neither, kPlace, 10s, time.clock()); });
    EXPECT_THAT(text, HasSubstr("Could not open LPT1 (printer POS-80): system error 1804."));
}

TEST(SpoolerJob, AJobHeldInTroubleIsCancelledAndTheFailureNamesTheQueueAndItsState)
{
    const struct {
        QueueProblem problem;
        FailureKind kind;
        const char* state;
    } cases[] = {
        {QueueProblem::Paused, FailureKind::Other, "the queue is paused"},
        {QueueProblem::Error, FailureKind::Other, "the queue reports an error for the job"},
        {QueueProblem::Offline, FailureKind::DeviceGone, "the printer is offline"},
        {QueueProblem::PaperOut, FailureKind::OutOfPaper, "the printer is out of paper"},
        {QueueProblem::OperatorNeeded, FailureKind::Other, "the printer is waiting for the operator"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.state);
        FakeSpooler spooler;
        // The first look finds the job held without a problem and the second finds the problem,
        // which then repeats for every later look.
        spooler.statuses = {held(), held(each.problem)};
        TestClock time;
        SpoolerJob job(spooler, kPlace, 10s, time.clock());
        job.write(std::string_view("\x1b\x70", 2));
        const Failure failure = caughtFailure([&] { job.finish(); });
        EXPECT_EQ(failure.kind(), each.kind);
        EXPECT_THAT(failure.what(), HasSubstr("Could not finish sending to LPT1 (printer POS-80): "
                                              + std::string(each.state) + " (queue POS-80); the job was cancelled."));
        EXPECT_EQ(spooler.cancelled, std::vector<unsigned long>{42});
    }
}

TEST(SpoolerJob, NoProgressForTheStallLimitCancelsTheJobWhileProgressKeepsItGoing)
{
    FakeSpooler stuck;
    // Progress stays at 3 on every look, so nothing moves and finish must give up after 10 s of
    // fake time, overshooting the limit by less than a second.
    stuck.statuses = {held(QueueProblem::None, 3)};
    TestClock time;
    const auto start = time.time;
    SpoolerJob job(stuck, kPlace, 10s, time.clock());
    const Failure failure = caughtFailure([&] { job.finish(); });
    EXPECT_EQ(failure.kind(), FailureKind::Stalled);
    EXPECT_THAT(failure.what(), HasSubstr("within 10 seconds; it was cancelled"));
    EXPECT_EQ(stuck.cancelled, std::vector<unsigned long>{42});
    EXPECT_GE(time.time - start, 10s);
    EXPECT_LT(time.time - start, 11s);

    // Progress every 5 seconds for 30 seconds: slow, but moving.
    FakeSpooler slow;
    // Progress is 0 for looks 0–49, 1 for looks 50–99 and so on up to 5; the status pushed after
    // them has its first flag clear and ends the wait.
    for (std::uint64_t step = 0; step < 300; ++step)
        slow.statuses.push_back(held(QueueProblem::None, step / 50));
    slow.statuses.push_back({false, false, QueueProblem::None, 0});
    // Drops the default status the fake starts with, so the first look already sees the slow job.
    slow.statuses.pop_front();
    SpoolerJob slowJob(slow, kPlace, 10s, time.clock());
    slowJob.finish();
    EXPECT_TRUE(slow.cancelled.empty());
}

TEST(SpoolerJob, AFailureBeforeTheEndAndAJobLeftUnfinishedAreCancelled)
{
    FakeSpooler spooler;
    // Every write fails with error 6; leaving the scope after the failure cancels the job.
    spooler.writeError = 6;
    TestClock time;
    {
        SpoolerJob job(spooler, kPlace, 10s, time.clock());
        EXPECT_THAT(failureOf([&] { job.write("x"); }),
                    HasSubstr("Could not write to LPT1 (printer POS-80): system error 6."));
    }
    EXPECT_EQ(spooler.cancelled, std::vector<unsigned long>{42});

    FakeSpooler abandoned;
    { SpoolerJob job(abandoned, kPlace, 10s, time.clock()); job.write(std::string_view("\x1b\x70", 2)); }
    EXPECT_EQ(abandoned.cancelled, std::vector<unsigned long>{42});
}

TEST(SpoolerJob, AQueueThatIsNotThereSaysSoAndHowToChooseAnother)
{
    FakeSpooler spooler;
    // The open fails, so no job is started and there is no id to cancel; the failure is NotFound
    // and adds that no printer has that name.
    spooler.openError = kNoSuchQueue;
    TestClock time;
    const Failure failure = caughtFailure([&] { SpoolerJob(spooler, {"LPT2", "收据"}, 10s, time.clock()); });
    EXPECT_EQ(failure.kind(), FailureKind::NotFound);
    EXPECT_THAT(failure.what(), HasSubstr("Could not open LPT2 (printer 收据): system error 1801."));
    EXPECT_THAT(failure.what(), HasSubstr("no printer named 收据"));
    EXPECT_TRUE(spooler.cancelled.empty());
}

} // namespace
