// Printers as most counters have them, as the operator meets them: a USB
// printer is LPT1 without any set-up, a network printer takes the tests'
// bytes, and a name is pointed at a printer from the port list's menu.
#include "LoopbackPrinter.h"
#include "TestRows.h"
#include "TesterSession.h"

namespace fs = std::filesystem;

namespace {

using px9test::PrintTo;

struct BuildRow {
    std::string name;
    const Build* build;
};

class UsbPrinterOnScreenTest : public DesktopTest, public ::testing::WithParamInterface<BuildRow> {};

// The machine has no parallel port (/dev/lp0), only the usblp driver's
// /dev/usb/lp0, a FIFO of the test's in a /dev of the program's own.
TEST_P(UsbPrinterOnScreenTest, IsLpt1WithoutALink)
{
    if (const auto reason = standInUnavailable(px9testerBuild()))
        GTEST_SKIP() << *reason;
    Fifo usbPrinter(scratch_.path() / "usb-lp0");
    PseudoTerminal ttyS0;
    TesterSession tester(desktop(), *GetParam().build, scratch_.path(),
                         DeviceStandIns{{"usb/lp0", usbPrinter.path().string()}, {"ttyS0", ttyS0.slavePath()}});
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.click("Command1");
    EXPECT_EQ(hexBytes(receiveStream(usbPrinter, drawerStream().size())), hexBytes(drawerStream()))
        << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
    EXPECT_EQ(hexBytes(ttyS0.readAvailable(50ms)), "");
}

INSTANTIATE_TEST_SUITE_P(Builds, UsbPrinterOnScreenTest,
                         ::testing::Values(BuildRow{"px9tester9x", &px9tester9xBuild()},
                                           BuildRow{"px9tester", &px9testerBuild()}),
                         px9test::rowName);

class NetworkPrinterOnScreenTest : public DesktopTest {};

TEST_F(NetworkPrinterOnScreenTest, ALinkToASocketAddressPrintsOverTheNetwork)
{
    LoopbackPrinter printer;
    scratch_.link("lpt2", printer.address());
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT2");
    tester.click("Command1");
    EXPECT_EQ(hexBytes(printer.received()), hexBytes(drawerStream())) << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// Right-click in LPort's field, "Connect LPT1 to", "Network printer...",
// host and port in the dialog: the name now leads to that printer.
TEST_F(NetworkPrinterOnScreenTest, TheMenuConnectsANameToANetworkPrinter)
{
    if (const auto reason = standInUnavailable(px9testerBuild()))
        GTEST_SKIP() << *reason;
    LoopbackPrinter printer;
    Fifo usbPrinter(scratch_.path() / "usb-lp0");  // what LPT1 reaches until then
    PseudoTerminal ttyS0;
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(),
                         DeviceStandIns{{"usb/lp0", usbPrinter.path().string()}, {"ttyS0", ttyS0.slavePath()}});
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.rightClick("LPort");
    // The first entry opens "Connect LPT1 to"; from its first entry, two
    // steps up wrap round to "Network printer...", above "Default device".
    tester.pressHere({"Down", "Right", "Up", "Up", "Return"});
    const auto dialog = tester.waitForWindow("Network printer");
    ASSERT_TRUE(dialog) << tester.errorOutput();
    tester.typeIn(*dialog, "127.0.0.1");
    tester.pressIn(*dialog, {"Tab", "ctrl+a"});
    tester.typeIn(*dialog, std::to_string(printer.port()));
    tester.pressIn(*dialog, {"Return"});

    tester.click("Command1");
    EXPECT_EQ(hexBytes(printer.received()), hexBytes(drawerStream())) << tester.errorOutput();
    EXPECT_EQ(fs::read_symlink(scratch_.deviceFolder() / "lpt1").string(), printer.address());
    EXPECT_EQ(hexBytes(usbPrinter.readAvailable(50ms)), "");
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

} // namespace
