// Where the port lists' texts lead, as the tooltips say it, and what the
// context menu offers and does, on a made-up machine.
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "FakeMachine.h"
#include "SystemPortGuide.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

using px9test::PrintTo;

class SystemPortGuideTest : public testing::Test {
protected:
    // Replaces ports_ with a table built for the given serial offset and hands the guide the
    // member, not a local, so what the guide is given outlives this call. The offset is added to a
    // COM number to find its entry: with 4, COM3 leads to com7.
    SystemPortGuide directions(int serialOffset)
    {
        ports_ = PrinterPorts{DeviceFolder::forCurrentUser(), serialOffset};
        // The queue callback returns a copy of queues as it is at each call, so a test that
        // changes queues after building the guide changes what the guide reports.
        return SystemPortGuide(ports_, machine.discovery(), [this] { return queues; });
    }
    // Absolute path of a node in the fake machine's dev folder: dev("ttyUSB0") gives the dev
    // folder plus "/ttyUSB0". This is the form the guide uses for targets and labels.
    std::string dev(const std::string& node) const { return (machine.dev() / node).string(); }

    // Private configuration home. The com and lpt links that the guide reads, and that connect
    // writes, live in its deviceFolder(), and link(entry, target) creates one of them.
    ScratchConfigHome scratch;
    // Supplies the device discovery the guide queries and the dev folder that the expected texts
    // are built from.
    FakeMachine machine;
    std::vector<PrinterQueueInfo> queues;  // the print server's

private:
    // Starts with no serial offset; each directions() call replaces it.
    PrinterPorts ports_{DeviceFolder::forCurrentUser()};
};

// One row of the route table: it pairs the port name typed into a list with the link to create
// beforehand and the exact text describe must give.
struct RouteCase {
    std::string name;
    // 0 builds the guide as px9tester9x does, and 4 as px9tester does, whose COM names lead to
    // com5 onwards.
    int serialOffset;
    PortList list;
    std::string text;
    std::string entry;   // linked, when not empty, to target
    std::string target;  // "@node" for a node of the fake machine
    std::string expected;  // "@" stands for the fake machine's dev folder
};

// Runs SaysWhereTheTextLeadsAndWhatIsThere once for each RouteCase row in the Routes table below.
class RouteText : public SystemPortGuideTest, public testing::WithParamInterface<RouteCase> {};

TEST_P(RouteText, SaysWhereTheTextLeadsAndWhatIsThere)
{
    const RouteCase& c = GetParam();
    // The trailing slash lets "@ttyS0" become the dev folder followed by "/ttyS0".
    const std::string devFolder = machine.dev().string() + "/";
    // Replaces every '@', one at a time, searching again from the start after each replacement.
    const auto resolve = [&](std::string text) {
        for (std::size_t at; (at = text.find('@')) != std::string::npos;)
            text.replace(at, 1, devFolder);
        return text;
    };
    // Rows with an empty entry create no link, because their text is refused before any link would
    // be read.
    if (!c.entry.empty())
        scratch.link(c.entry, resolve(c.target));
    EXPECT_EQ(directions(c.serialOffset).describe(c.list, c.text), resolve(c.expected));
}

// The line that describe appends for serial names under offset 4, as in the AliasStep row. The
// leading newline puts it on a line of its own in the tooltip.
const std::string kOnlyFirstFour = "\nThis program sets COM5 to COM8 back to /dev/ttyS0 to /dev/ttyS3 at start-up and "
                                   "at every print test, so it reaches only the machine's first four serial ports.";

// Each row shows one form of the text: an arrow for each link step, a device's description in
// parentheses, a problem after a colon, a non-file target shown as written, and a name outside the
// list refused outright. The last row shows that the names are matched case-sensitively.
INSTANTIATE_TEST_SUITE_P(
    Routes, RouteText,
    testing::Values(
        RouteCase{"UsbAdapter", 0, PortList::Serial, "COM1", "com1", "@ttyUSB0",
                  "COM1 \u2192 @ttyUSB0 (FTDI FT232R USB UART)"},
        RouteCase{"PhantomSerialPort", 0, PortList::Serial, "COM2", "com2", "@ttyS1",
                  "COM2 \u2192 @ttyS1: no serial hardware"},
        RouteCase{"AliasStep", 4, PortList::Serial, "COM3", "com7", "@ttyS0",
                  "COM3 \u2192 com7 \u2192 @ttyS0 (serial port)" + kOnlyFirstFour},
        RouteCase{"UsbPrinter", 0, PortList::Parallel, "LPT1", "lpt1", "@usb/lp0", "LPT1 \u2192 @usb/lp0 (EPSON TM-T88V)"},
        RouteCase{"NetworkPrinter", 4, PortList::Parallel, "LPT2", "lpt2", "socket://192.168.1.50:9100",
                  "LPT2 \u2192 socket://192.168.1.50:9100"},
        RouteCase{"NotAPortName", 0, PortList::Parallel, "LPT3", "", "", "not a port name: the tests send nothing"},
        RouteCase{"LowerCaseIsNotAPortName", 4, PortList::Serial, "com1", "", "",
                  "not a port name: the tests send nothing"}),
    px9test::rowName);

// Mode 0777 makes the device folder writable by everyone. Such a folder makes describe name the
// link's own path and a reason instead of following the link, even though no link was created
// here.
TEST_F(SystemPortGuideTest, AnUntrustedFolderIsNamedInsteadOfADevice)
{
    ::chmod(scratch.deviceFolder().c_str(), 0777);
    const std::string text = directions(0).describe(PortList::Serial, "COM1");
    EXPECT_THAT(text, StartsWith("COM1 \u2192 " + (scratch.deviceFolder() / "com1").string() + ": "));
    EXPECT_THAT(text, HasSubstr("is not trusted"));

    // Nothing to connect is offered in such a folder, and the menu says why.
    const ConnectMenu menu = directions(0).connectMenu(PortList::Serial, "COM1");
    EXPECT_TRUE(menu.devices.empty());
    EXPECT_THAT(menu.refusal, HasSubstr("is not trusted"));
    // caughtFailure runs the call and returns the Failure it threw, so both its kind and its
    // message can be checked.
    const Failure refused = caughtFailure([&] { directions(0).connect(PortList::Serial, "COM1", dev("ttyUSB0")); });
    EXPECT_EQ(refused.kind(), FailureKind::FolderUntrusted);
    EXPECT_THAT(refused.what(), HasSubstr("is not trusted"));
    // symlink_status is used so that even a dangling link would count as existing; a plain
    // exists() would follow the link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.deviceFolder() / "com1")));
}

// A connection that cannot be made says why and leaves the old entry.
TEST_F(SystemPortGuideTest, ConnectingInAnUntrustedFolderSaysWhyAndKeepsTheEntry)
{
    // An existing link to a device. It must survive the failed connect below unchanged.
    scratch.link("lpt1", "/dev/usb/lp7");
    ::chmod(scratch.deviceFolder().c_str(), 0777);
    const Failure failure =
        caughtFailure([&] { directions(0).connect(PortList::Parallel, "LPT1", "socket://127.0.0.1:9100"); });
    EXPECT_EQ(failure.kind(), FailureKind::FolderUntrusted);
    // The message names both the port and the target before giving the reason.
    EXPECT_THAT(failure.what(), StartsWith("Could not connect LPT1 to socket://127.0.0.1:9100: "));
    EXPECT_EQ(fs::read_symlink(scratch.deviceFolder() / "lpt1"), "/dev/usb/lp7");
}

TEST_F(SystemPortGuideTest, TheMenuOffersTheDevicesPresentByTheirStableNames)
{
    // With offset 0, COM2's default target is the machine's second serial port, /dev/ttyS1: COM
    // numbers count from 1 and ttyS numbers from 0.
    const ConnectMenu serial = directions(0).connectMenu(PortList::Serial, "COM2");
    EXPECT_EQ(serial.title, "Connect COM2 to");
    EXPECT_EQ(serial.defaultTarget, "/dev/ttyS1");
    // The fake machine offers six serial devices. The third is listed by its stable by-id path
    // rather than its ttyUSB node, with the device's description added to the label only.
    ASSERT_EQ(serial.devices.size(), 6u);
    EXPECT_EQ(serial.devices[2].label, dev(kFtdiById) + " (FTDI FT232R USB UART)");
    EXPECT_EQ(serial.devices[2].target, dev(kFtdiById));

    const ConnectMenu parallel = directions(4).connectMenu(PortList::Parallel, "LPT2");
    EXPECT_EQ(parallel.title, "Connect LPT2 to");
    // Either node is accepted as LPT2's default.
    EXPECT_THAT(parallel.defaultTarget, testing::AnyOf("/dev/lp1", "/dev/usb/lp1"));
    ASSERT_EQ(parallel.devices.size(), 3u);
    EXPECT_EQ(parallel.devices[1].target, dev("usb/lp0"));
}

// px9tester sets COM5-COM8 back to /dev/ttyS0-3 at every print test, so a
// serial name there can never be pointed elsewhere for long.
TEST_F(SystemPortGuideTest, Px9testerOffersNoSerialConnections)
{
    // With offset 4, COM1 maps to com5, a name that px9tester resets at every print test.
    const SystemPortGuide px9tester = directions(4);
    // An empty title means that no connect menu is offered.
    EXPECT_EQ(px9tester.connectMenu(PortList::Serial, "COM1").title, "");
    // connect returns without throwing yet creates nothing; com5 is checked because that is where
    // COM1 would lead under offset 4.
    px9tester.connect(PortList::Serial, "COM1", dev("ttyUSB0"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(scratch.deviceFolder() / "com5")));
    // Under offset 0, COM5 is not a name in the list, so no menu is offered there either.
    EXPECT_EQ(directions(0).connectMenu(PortList::Serial, "COM5").title, "") << "not a port name";
}

TEST_F(SystemPortGuideTest, ConnectingReplacesTheEntry)
{
    // connect must replace this existing link, not fail because the name is taken.
    scratch.link("lpt1", "/dev/usb/lp7");
    const SystemPortGuide px9tester9x = directions(0);
    px9tester9x.connect(PortList::Parallel, "LPT1", "socket://127.0.0.1:9100");
    EXPECT_EQ(fs::read_symlink(scratch.deviceFolder() / "lpt1"), "socket://127.0.0.1:9100");
    // Under offset 0, COM4 is written as the link com4.
    px9tester9x.connect(PortList::Serial, "COM4", dev(kFtdiById));
    EXPECT_EQ(fs::read_symlink(scratch.deviceFolder() / "com4"), dev(kFtdiById));
    // describe follows the new link and adds the device's description.
    EXPECT_EQ(px9tester9x.describe(PortList::Serial, "COM4"),
              "COM4 \u2192 " + dev(kFtdiById) + " (FTDI FT232R USB UART)");
}

// The print server's queues are offered under "Printer" for either list,
// each with the device it prints to; a name connected to one says so.
TEST_F(SystemPortGuideTest, PrinterQueuesAreOfferedAndNamedWhereTheyLead)
{
    // One queue with a device URI and one with a non-ASCII name and no device, so both label forms
    // are covered.
    queues = {{"POS-80", "usb://EPSON/TM-T20?serial=X1"}, {"收据打印机", ""}};
    for (const PortList list : {PortList::Serial, PortList::Parallel}) {
        // Each list is queried with a name that is valid in that list.
        const ConnectMenu menu = directions(0).connectMenu(list, list == PortList::Serial ? "COM1" : "LPT1");
        ASSERT_EQ(menu.printers.size(), 2u);
        EXPECT_EQ(menu.printers[0].label, "POS-80 (usb://EPSON/TM-T20?serial=X1)");
        EXPECT_EQ(menu.printers[0].target, "printer:POS-80");
        // A queue with no device is labelled with its name alone.
        EXPECT_EQ(menu.printers[1].label, "收据打印机");
        EXPECT_EQ(menu.printers[1].target, "printer:收据打印机");
    }
    const SystemPortGuide px9tester9x = directions(0);
    // A queue target is stored as the link's text, with its "printer:" prefix, not as a path.
    px9tester9x.connect(PortList::Parallel, "LPT1", "printer:POS-80");
    EXPECT_EQ(fs::read_symlink(scratch.deviceFolder() / "lpt1"), "printer:POS-80");
    EXPECT_EQ(px9tester9x.describe(PortList::Parallel, "LPT1"),
              "LPT1 \u2192 printer POS-80 (usb://EPSON/TM-T20?serial=X1)");
    px9tester9x.connect(PortList::Serial, "COM2", "printer:收据打印机");
    EXPECT_EQ(px9tester9x.describe(PortList::Serial, "COM2"), "COM2 \u2192 printer 收据打印机");
    // The guide reads the queues afresh through the callback, so emptying them here changes the
    // next description and empties the Printer entries.
    queues.clear();
    EXPECT_EQ(px9tester9x.describe(PortList::Serial, "COM2"),
              "COM2 \u2192 printer 收据打印机: the print server has no such printer queue");
    EXPECT_TRUE(directions(0).connectMenu(PortList::Parallel, "LPT1").printers.empty());
}

} // namespace
