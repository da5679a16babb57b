// The tests' own print server: a raw job reaches the capture file byte for
// byte, a Chinese queue name works, and each fault a queue can be given
// leaves the job where a client must notice it.
#include "PrintServer.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <thread>

namespace {

// Sends bytes as one raw job, as a client of the queue does.
int sendRaw(const std::string& queue, const std::string& bytes)
{
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), "test", 0, nullptr);
    if (job == 0)
        return 0;
    cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "bytes", CUPS_FORMAT_RAW, 1);
    cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.data(), bytes.size());
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) == IPP_STATUS_OK ? job : 0;
}

std::string everyByte()
{
    std::string bytes;
    for (int round = 0; round < 3; ++round)
        for (int value = 0; value < 256; ++value)
            bytes += char(value);
    return bytes;
}

class PrintServerTest : public ::testing::Test {
protected:
    void SetUp() override { server.useInThisProcess(); }
    PrintServer server;
};

TEST_F(PrintServerTest, RawJobsArriveByteForByteUnderAnyName)
{
    for (const std::string queue : {"POS-80", "收据打印机"}) {
        SCOPED_TRACE(queue);
        server.addQueue(queue);
        const std::string bytes = everyByte() + "\x1b\x70\x00\x19\xfa" "\xbb\xb6\xd3\xad";
        ASSERT_NE(sendRaw(queue, bytes), 0) << cupsLastErrorString() << "\n" << server.log();
        EXPECT_EQ(server.nextJob(queue), bytes) << server.log();
        const auto jobs = server.jobsOnceEnded(queue);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].state, IPP_JSTATE_COMPLETED);
    }
    // The queues are what any client of the server lists.
    const auto listed = server.command({"lpstat", "-e"});
    EXPECT_NE(listed.out.find("收据打印机"), std::string::npos) << listed.out;
}

TEST_F(PrintServerTest, FaultyQueuesHoldTheirJobsUnwritten)
{
    struct Row {
        std::string queue;
        QueueFault fault;
        ipp_jstate_t jobState;
        std::string printerStatus;  // what lpstat -l -p says of the printer
    };
    const Row rows[] = {
        {"stops", QueueFault::Stops, IPP_JSTATE_PENDING, "disabled"},
        {"paper", QueueFault::Reason, IPP_JSTATE_PROCESSING, "media-empty-error"},
        {"hangs", QueueFault::Hangs, IPP_JSTATE_PROCESSING, "now printing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.queue);
        server.addQueue(row.queue, row.fault);
        ASSERT_NE(sendRaw(row.queue, "\x1b\x70\x00\x19\xfa"), 0) << cupsLastErrorString();
        std::vector<QueueJob> jobs;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        do {
            std::this_thread::sleep_for(100ms);
            jobs = server.jobs(row.queue);
        } while (!(jobs.size() == 1 && jobs[0].state == row.jobState) && std::chrono::steady_clock::now() < deadline);
        ASSERT_EQ(jobs.size(), 1u);
        EXPECT_EQ(jobs[0].state, row.jobState) << jobs[0].stateText << "\n" << server.log();
        const auto status = server.command({"lpstat", "-l", "-p", row.queue});
        EXPECT_NE(status.out.find(row.printerStatus), std::string::npos) << status.out;
        EXPECT_EQ(server.jobsWritten(row.queue), 0);
    }
}

TEST_F(PrintServerTest, AStoppedQueueKeepsItsJobPendingUntilStarted)
{
    server.addQueue("POS-80");
    server.stopQueue("POS-80");
    const int job = sendRaw("POS-80", "held");
    ASSERT_NE(job, 0) << cupsLastErrorString();
    std::this_thread::sleep_for(300ms);
    ASSERT_EQ(server.jobs("POS-80").at(0).state, IPP_JSTATE_PENDING);
    EXPECT_EQ(server.jobsWritten("POS-80"), 0);
    server.startQueue("POS-80");
    EXPECT_EQ(server.nextJob("POS-80"), "held");
}

} // namespace
