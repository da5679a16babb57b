// The Windows programs on printer queues under Wine: the printers of a print
// server of the test's own (cupsd on a private socket) are Windows printers
// there (port "CUPS:NAME"), a Chinese name included. A name connected to one
// sends the test's bytes as one RAW job, and they arrive byte for byte.
#include "PrintServer.h"
#include "PrinterStreams.h"
#include "WineSession.h"

#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string kChoicesKey = "HKCU\\Software\\Kestrova\\PX9 Tester\\Ports";
const std::string kDefaultLine = "Welcome for you to use our products";

class PrinterQueues : public WineTest {
protected:
    void TearDown() override
    {
        // A skipped test (no Windows build or display) has no Wine to ask.
        if (IsSkipped())
            return WineTest::TearDown();
        runCommand(underWine({"reg", "delete", kChoicesKey, "/f"}), {{"DISPLAY", desktop().display()}}, 60s);
        WineTest::TearDown();
    }

    // What the port menu keeps, set as it keeps it (the name in UTF-8).
    void choose(const std::string& name, const std::string& choice)
    {
        ASSERT_TRUE(runCommand(underWine({"reg", "add", kChoicesKey, "/v", name, "/t", "REG_SZ", "/d", choice, "/f"}),
                               {{"LANG", "C.UTF-8"}, {"DISPLAY", desktop().display()}}, 60s)
                        .succeeded());
    }
};

TEST_F(PrinterQueues, DrawerAndPrintTestsReachTheQueueByteForByte)
{
    PrintServer server;
    server.addQueue("POS-80");
    server.addQueue("收据打印机");
    choose("LPT1", "printer:POS-80");
    choose("LPT2", "printer:收据打印机");
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch(), server.environment());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT1");
    tester.click("Command1");
    const auto drawer = server.nextJob("POS-80", 30s);
    ASSERT_TRUE(drawer) << tester.errorOutput() << server.log();
    EXPECT_EQ(hexBytes(*drawer), hexBytes(drawerStream()));

    tester.typeInto("LPort", "LPT2");
    tester.click("Command3");
    const std::string expected = printStream(kDefaultLine, 1);
    const auto printed = server.nextJob("收据打印机", 30s);
    ASSERT_TRUE(printed) << tester.errorOutput() << server.log();
    EXPECT_EQ(hexBytes(*printed), hexBytes(expected));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0)) << tester.errorOutput();
}

// The port menu lists the installed printers (here the print server's, which
// Wine installs): Connect LPT1 to > Printer > POS-80 keeps "printer:POS-80",
// and the drawer test then reaches that queue.
TEST_F(PrinterQueues, PrinterChosenFromTheMenu)
{
    PrintServer server;
    server.addQueue("POS-80");
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch(), server.environment());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT1");
    tester.rightClick("LPort");
    std::this_thread::sleep_for(500ms);
    // Connect LPT1 to > Printer > its first printer.
    desktop().pressHere({"Down", "Right", "Right", "Return"});
    std::string stored;
    for (int i = 0; i < 50 && stored.find("printer:POS-80") == std::string::npos; ++i) {
        std::this_thread::sleep_for(200ms);
        stored = runCommand(underWine({"reg", "query", kChoicesKey, "/v", "LPT1"}),
                            {{"DISPLAY", desktop().display()}}, 60s)
                     .out;
    }
    EXPECT_NE(stored.find("printer:POS-80"), std::string::npos) << stored;
    tester.click("Command1");
    const auto drawer = server.nextJob("POS-80", 30s);
    ASSERT_TRUE(drawer) << tester.errorOutput() << server.log();
    EXPECT_EQ(hexBytes(*drawer), hexBytes(drawerStream()));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0)) << tester.errorOutput();
}

// A name connected to a printer that is no longer installed: the failure
// box names the port, the queue and how to connect another, then status 1.
TEST_F(PrinterQueues, AQueueThatIsGoneIsAFailure)
{
    choose("LPT1", "printer:Gone-80");
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT1");
    tester.click("Command1");
    const auto box = tester.waitForWindow("px9tester9x", 30s);
    ASSERT_TRUE(box) << tester.errorOutput();
    EXPECT_NE(tester.errorOutput().find("Could not open LPT1 (printer Gone-80): "), std::string::npos)
        << tester.errorOutput();
    EXPECT_NE(tester.errorOutput().find("there is no printer queue Gone-80"), std::string::npos) << tester.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
}

} // namespace
