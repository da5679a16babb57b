// The cash drawer test from the window's state to the bytes on the device.
#include "DrawerKick.h"
#include "DeviceFolder.h"
#include "Failure.h"
#include "PrinterStreams.h"
#include "PrinterActions.h"
#include "TestDevices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A window in both builds, its serial ports com1..com8 and lpt1/lpt2 on
// devices of the test's own.
class CashDrawerStreamTest : public testing::TestWithParam<int> {
protected:
    // Builds ten devices before the window loads: eight pseudo-terminals linked as com1..com8 and
    // two FIFOs linked as lpt1 and lpt2 in the scratch config home's device folder, so every port
    // the window can name has a device whose bytes the test can read back.
    CashDrawerStreamTest()
    {
        for (int port = 1; port <= 8; ++port) {
            serial.push_back(std::make_unique<PseudoTerminal>());
            scratch.link("com" + std::to_string(port), serial.back()->slavePath());
        }
        for (int port = 1; port <= 2; ++port) {
            parallel.push_back(std::make_unique<Fifo>(scratch.path() / ("lp" + std::to_string(port))));
            scratch.link("lpt" + std::to_string(port), parallel.back()->path());
        }
        window.load();
    }

    // Everything each device received, com1..com8 then lpt1, lpt2.
    std::vector<std::string> received()
    {
        // Indices 0..7 hold com1..com8 and 8 and 9 hold lpt1 and lpt2; onlyOn and every
        // expectation below rely on this order.
        std::vector<std::string> all;
        for (auto& pty : serial)
            all.push_back(pty->readAvailable());
        for (auto& fifo : parallel)
            all.push_back(fifo->readAvailable());
        return all;
    }

    // Ten empty strings with bytes placed at one index. For example, onlyOn(9, s) expects s on
    // lpt2 and nothing on the other nine devices.
    std::vector<std::string> onlyOn(std::size_t index, const std::string& bytes)
    {
        std::vector<std::string> expected(10);
        expected[index] = bytes;
        return expected;
    }

    // The suite's parameter is 0 for px9tester9x and 4 for px9tester. It goes both to requestFrom
    // and to PrinterPorts, so the window's port names and the device aliases shift together.
    int offset() const { return GetParam(); }
    void run()
    {
        runCashDrawerTest(requestFrom(window, offset()), PrinterPorts{DeviceFolder::forCurrentUser(), offset()});
    }

    ScratchConfigHome scratch;
    std::vector<std::unique_ptr<PseudoTerminal>> serial;
    std::vector<std::unique_ptr<Fifo>> parallel;
    WindowModel window;
};

TEST_P(CashDrawerStreamTest, SerialPortGetsTheStreamInEachBuild)
{
    window.clickOption1();
    window.editText(window.Port, "COM4");
    run();
    // COM4 lands at index 3 + offset: com4 in px9tester9x and com8 in px9tester.
    EXPECT_EQ(received(), onlyOn(3 + std::size_t(offset()), drawerStream()));
}

TEST_P(CashDrawerStreamTest, ParallelPortGetsTheStreamOnly)
{
    window.clickOption2();
    window.editText(window.LPort, "LPT2");
    run();
    // LPT2 reaches index 9, lpt2, in both builds, because the offset moves only serial ports.
    EXPECT_EQ(received(), onlyOn(9, drawerStream()));
}

TEST_P(CashDrawerStreamTest, TwoClicksSendTheWholeStreamTwice)
{
    window.clickOption1();
    run();
    run();
    // With no port typed, the default text reaches index offset, which is com1 or com5. The second
    // run appends a second whole stream rather than replacing the first.
    EXPECT_EQ(received(), onlyOn(std::size_t(offset()), drawerStream() + drawerStream()));
}

TEST_P(CashDrawerStreamTest, TextsThatNameNoPortSendNothing)
{
    // Lower case, a trailing space, COM5 and empty text each fail to name a port, and LPT3 is
    // tried in the same round; all ten devices must stay empty.
    for (const char* text : {"com1", "COM1 ", "COM5", ""}) {
        window.clickOption1();
        window.editText(window.Port, text);
        run();
        window.clickOption2();
        window.editText(window.LPort, "LPT3");
        run();
    }
    EXPECT_EQ(received(), std::vector<std::string>(10));
}

TEST_P(CashDrawerStreamTest, BeforeAPortTypeIsChosenNothingIsSent)
{
    run();
    EXPECT_EQ(received(), std::vector<std::string>(10));
}

INSTANTIATE_TEST_SUITE_P(Builds, CashDrawerStreamTest, testing::Values(0, 4),
                         [](const auto& info) { return info.param == 0 ? "px9tester9x" : "px9tester"; });

// Only com2's link is made, and it points at a path that does not exist. The failure text must
// reach the handler set on the window, opening with the test's title and the port it could not
// open.
TEST(CashDrawerFailureTest, AMissingDeviceIsReportedThroughTheWindow)
{
    ScratchConfigHome scratch;
    scratch.link("com2", scratch.path() / "unplugged");
    PrinterActions tests(PrinterPorts{DeviceFolder::forCurrentUser(), 0});
    WindowModel window;
    tests.attachTo(window);
    std::string report;
    window.setFailureHandler([&](const std::string& message) { report = message; });
    window.load();
    window.clickOption1();
    window.editText(window.Port, "COM2");
    window.clickCommand1();
    EXPECT_THAT(report, testing::StartsWith("Cash drawer test failed.\n\nCould not open COM2 ("));
    EXPECT_THAT(report, testing::HasSubstr("unplugged"));
}

TEST(CashDrawerStartUpTest, DefinesTheAliasesOnLoad)
{
    ScratchConfigHome scratch;
    PrinterActions tests(PrinterPorts{DeviceFolder::forCurrentUser(), 4});
    WindowModel window;
    tests.attachTo(window);
    window.load();
    // With offset 4, loading the window is enough to link com8 to /dev/ttyS3 in the device folder.
    EXPECT_EQ(std::filesystem::read_symlink(scratch.deviceFolder() / "com8"), "/dev/ttyS3");
}

} // namespace
