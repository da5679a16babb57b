// The printer tests through libcups and a print server of the test's own:
// the drawer and print streams arrive at the queue byte for byte, whatever
// the queue's name, and a queue that is stopped, out of paper or silent ends
// the test in a failure with the job cancelled at the server.
#include "DrawerKick.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "MSComm.h"
#include "PrintServer.h"
#include "CupsPrintSystem.h"
#include "PrintJob.h"
#include "PrinterQueue.h"
#include "PrinterStreams.h"
#include "TestDevices.h"
#include "PrinterRequest.h"
#include "WindowModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;

namespace {

// Fixture for driving the printer tests in this process against a print server of the test's own.
// SetUp hands the server to the process before every test body. Each test then links a device name
// in the scratch folder to a queue and runs a test through the same calls as the window.
class PrinterQueueServerTest : public testing::Test {
protected:
    void SetUp() override { server.useInThisProcess(); }

    // A window with Option2 chosen and Turn set to count. LPort keeps the model's own value, which
    // the tests reach through the lpt1 link; the failure text later names it LPT1.
    WindowModel parallelWindow(const std::string& count = "1")
    {
        WindowModel model;
        model.clickOption2();
        model.editText(model.Turn, count);
        return model;
    }
    // Built anew on each call. The 10-second stall limit can be lowered, as in the failure table,
    // where 1s makes the "hangs" row fail after one second and its text read "for 1 seconds".
    PrinterPorts ports(std::chrono::milliseconds stallLimit = 10s) const
    {
        return PrinterPorts{DeviceFolder::forCurrentUser(), 0, stallLimit};
    }

    PrintServer server;
    ScratchConfigHome scratch;
};

TEST_F(PrinterQueueServerTest, BothTestsReachTheQueueByteForByte)
{
    // One ASCII and one Chinese queue name. Each pass adds its queue and links lpt1 to it, so both
    // tests in a pass reach only that pass's queue.
    for (const std::string queue : {"POS-80", "收据打印机"}) {
        SCOPED_TRACE(queue);
        server.addQueue(queue);
        scratch.link("lpt1", printerQueueLink(queue));
        runCashDrawerTest(requestFrom(parallelWindow(), 0), ports());
        EXPECT_EQ(server.nextJob(queue), drawerStream());
        MSComm control(DeviceFolder::forCurrentUser(), 10s);
        // A Turn of "3" gives three copies of the default line in the job.
        runPrintTest(requestFrom(parallelWindow("3"), 0), ports(), control);
        EXPECT_EQ(server.nextJob(queue), printStream("Welcome for you to use our products", 3));
        for (const QueueJob& job : server.jobs(queue))
            EXPECT_EQ(job.stateText, "completed");
    }
}

// A serial name leads to a queue too; the queue takes no line settings.
TEST_F(PrinterQueueServerTest, ASerialNameReachesTheQueueWithoutLineSettings)
{
    // com1 leads to a queue, and Hand is clicked, yet the job holds the print stream alone. Turn
    // is left as the model has it, which yields one line.
    server.addQueue("POS-80");
    scratch.link("com1", "printer:POS-80");
    WindowModel model;
    model.clickOption1();
    model.clickHand();
    MSComm control(DeviceFolder::forCurrentUser(), 10s);
    runPrintTest(requestFrom(model, 0), ports(), control);
    EXPECT_EQ(server.nextJob("POS-80"), printStream("Welcome for you to use our products", 1));
}

TEST_F(PrinterQueueServerTest, AQueueThatCannotPrintEndsInAFailureAndTheJobIsCancelled)
{
    // Each row gives a queue name, its fault, the FailureKind expected, and a phrase the failure
    // text must hold.
    const struct {
        std::string queue;
        QueueFault fault;
        FailureKind kind;
        std::string mention;
    } rows[] = {
        {"stops", QueueFault::Stops, FailureKind::DeviceGone, "the queue is stopped"},
        {"纸尽", QueueFault::Reason, FailureKind::OutOfPaper, "out of paper (media-empty-error)"},
        {"hangs", QueueFault::Hangs, FailureKind::Stalled, "made no progress with the job for 1 seconds"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.queue);
        server.addQueue(row.queue, row.fault);
        scratch.link("lpt2", printerQueueLink(row.queue));
        WindowModel model = parallelWindow();
        model.editText(model.LPort, "LPT2");
        // ports(1s) keeps the "hangs" row's wait short.
        const Failure failure = caughtFailure([&] { runCashDrawerTest(requestFrom(model, 0), ports(1s)); });
        EXPECT_EQ(failure.kind(), row.kind) << failure.what();
        EXPECT_THAT(failure.what(), HasSubstr("LPT2 (printer " + row.queue + ")"));
        EXPECT_THAT(failure.what(), HasSubstr(row.mention));
        EXPECT_THAT(failure.what(), HasSubstr("the job was cancelled"));
        // Whatever the fault, exactly one job is left, cancelled, with no bytes written.
        const auto jobs = server.jobsOnceEnded(row.queue);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].stateText, "canceled");
        EXPECT_EQ(server.jobsWritten(row.queue), 0);
    }
}

// A queue stopped by the operator before the test: the failure comes at once.
TEST_F(PrinterQueueServerTest, AStoppedQueueFailsWithoutWaiting)
{
    server.addQueue("POS-80");
    server.stopQueue("POS-80", "Paper roll changed");
    scratch.link("lpt1", "printer:POS-80");
    // The stall limit stays at 10s, so finishing within 5s shows the stopped queue was reported
    // without waiting for a stall.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THAT(failureOf([&] { runCashDrawerTest(requestFrom(parallelWindow(), 0), ports()); }),
                HasSubstr("\"Paper roll changed\""));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    server.startQueue("POS-80");
    EXPECT_EQ(server.jobsOnceEnded("POS-80").at(0).stateText, "canceled");
    EXPECT_EQ(server.jobsWritten("POS-80"), 0);
}

TEST_F(PrinterQueueServerTest, AMissingQueueIsNamedWithTheQueuesThereAre)
{
    server.addQueue("POS-80");
    server.addQueue("收据打印机");
    // The link names a queue the server lacks. The failure lists the two that exist, POS-80 first.
    scratch.link("lpt1", "printer:Gone");
    const Failure failure = caughtFailure([&] { runCashDrawerTest(requestFrom(parallelWindow(), 0), ports()); });
    EXPECT_EQ(failure.kind(), FailureKind::NotFound);
    EXPECT_THAT(failure.what(), HasSubstr("Could not open LPT1 (printer Gone): there is no printer queue Gone."));
    EXPECT_THAT(failure.what(), HasSubstr("Printer queues: POS-80, 收据打印机."));
}

TEST_F(PrinterQueueServerTest, TheQueuesAreListedWithTheirDevices)
{
    server.addQueue("收据打印机");
    server.addQueue("POS-80");
    // The queues were added Chinese name first, but the list puts POS-80 first, so the order is
    // not the order in which they were added.
    const auto queues = makeCupsPrintSystem()->queues();
    ASSERT_EQ(queues.size(), 2u);
    EXPECT_EQ(queues[0].name, "POS-80");
    EXPECT_THAT(queues[0].deviceUri, testing::StartsWith("capture:"));
    EXPECT_EQ(queues[1].name, "收据打印机");
}

} // namespace
