// Printer queues as the operator meets them: a name linked to a queue of a
// print server of the test's own gets the drawer and print streams byte for
// byte, a stopped queue ends in the failure box with the job cancelled, and
// the port menu's "Printer" entry makes the link.
#include "PrintServer.h"
#include "TesterSession.h"

#include <thread>

namespace fs = std::filesystem;

namespace {

class PrinterQueueOnScreenTest : public DesktopTest {
protected:
    PrintServer server;
};

TEST_F(PrinterQueueOnScreenTest, BothTestsReachTheQueueByteForByte)
{
    server.addQueue("POS-80");
    server.addQueue("收据打印机");
    scratch_.link("lpt1", "printer:收据打印机");
    scratch_.link("com1", "printer:POS-80");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(), std::string(), server.environment());
    ASSERT_TRUE(tester.showsWindow());

    tester.click("Option2");
    tester.click("Command1");
    const auto drawer = server.nextJob("收据打印机");
    ASSERT_TRUE(drawer) << tester.errorOutput() << server.log();
    EXPECT_EQ(hexBytes(*drawer), hexBytes(drawerStream()));

    // A serial name: no speed or handshake reaches a queue.
    tester.click("Option1");
    tester.click("Hand");
    tester.typeInto("Turn", "3");
    tester.typeInto("Prin", "Line-1 ok");
    tester.click("Command3");
    const auto printed = server.nextJob("POS-80");
    ASSERT_TRUE(printed) << tester.errorOutput();
    EXPECT_EQ(hexBytes(*printed), hexBytes(printStream("Line-1 ok", 3)));

    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
    for (const std::string queue : {"POS-80", "收据打印机"})
        for (const QueueJob& job : server.jobsOnceEnded(queue))
            EXPECT_EQ(job.stateText, "completed") << queue;
}

// The job does not wait in the stopped queue to open the drawer later.
TEST_F(PrinterQueueOnScreenTest, AStoppedQueueEndsInTheFailureBoxWithTheJobCancelled)
{
    server.addQueue("POS-80");
    server.stopQueue("POS-80", "Paper roll changed");
    scratch_.link("lpt1", "printer:POS-80");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(), std::string(), server.environment());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.click("Command1");

    const auto box = tester.waitForMessageBox("px9tester9x");
    ASSERT_TRUE(box) << tester.errorOutput();
    tester.dismissMessageBox(*box);
    EXPECT_TRUE(tester.exitsWith(1));
    const std::string stderrText = tester.errorOutput();
    for (const std::string part : {"LPT1 (printer POS-80)", "the printer queue POS-80 cannot print the job",
                                   "the queue is stopped", "\"Paper roll changed\"", "the job was cancelled"})
        EXPECT_NE(stderrText.find(part), std::string::npos) << "\"" << part << "\" not in: " << stderrText;
    server.startQueue("POS-80");
    const auto jobs = server.jobsOnceEnded("POS-80");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].stateText, "canceled");
    EXPECT_EQ(server.jobsWritten("POS-80"), 0);
}

// "Connect LPT1 to", "Printer", the queue: LPT1 then leads to the queue, the
// tooltip says so, and the drawer test prints there.
TEST_F(PrinterQueueOnScreenTest, ThePortMenuConnectsANameToAQueue)
{
    server.addQueue("POS-80");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(), std::string(), server.environment());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.rightClick("LPort");
    // "Printer", "Other device...", "Network printer..." and "Default device"
    // close the submenu: from its first entry, four steps up wrap round to
    // "Printer", whose first entry is the queue.
    tester.pressHere({"Down", "Right", "Up", "Up", "Up", "Up", "Right", "Return"});
    const fs::path lpt1 = scratch_.deviceFolder() / "lpt1";
    for (int wait = 0; wait < 50 && !fs::is_symlink(lpt1); ++wait)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::is_symlink(lpt1)) << tester.errorOutput();
    EXPECT_EQ(fs::read_symlink(lpt1).string(), "printer:POS-80");
    tester.click("Command1");
    const auto drawer = server.nextJob("POS-80");
    ASSERT_TRUE(drawer) << tester.errorOutput();
    EXPECT_EQ(hexBytes(*drawer), hexBytes(drawerStream()));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

} // namespace
