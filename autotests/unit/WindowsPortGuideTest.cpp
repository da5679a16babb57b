// The Windows build's port tooltips, worked out from made-up computers: what
// their DOS device namespace, SERIALCOMM list and Ports class hold.
#include "Failure.h"
#include "TestRows.h"
#include "WindowsPortGuide.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using px9test::PrintTo;

// What a made-up computer's tables hold.
struct FakeComputer {
    // Looked up by exact name, so a name differing only in case is not found.
    std::map<std::string, std::string> dosDevices;  // name -> the newest definition
    // Pairs a device path with the COM name it is listed under, in whatever order the computer
    // gives them.
    std::vector<SerialCommEntry> serialComm;
    // Friendly names keyed by port name; a port may have none.
    std::vector<PortFriendlyName> ports;
};

// Answers each PortInventory query from a FakeComputer's tables, with no other source.
class FakeInventory : public PortInventory {
public:
    explicit FakeInventory(const FakeComputer& computer) : computer_(computer) {}

    // nullopt when the name is not defined at all, which the guide reports differently from a
    // defined name that leads nowhere.
    std::optional<std::string> dosDeviceTarget(const std::string& name) const override
    {
        const auto found = computer_.dosDevices.find(name);
        return found == computer_.dosDevices.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<SerialCommEntry> serialPorts() const override { return computer_.serialComm; }
    std::vector<PortFriendlyName> friendlyNames() const override { return computer_.ports; }

private:
    // Held by reference: the FakeComputer must outlive the inventory, which the file-scope
    // computers below do.
    const FakeComputer& computer_;
};

// A desktop with two serial ports on the board and a parallel port.
const FakeComputer kTower{
    {{"COM1", "\\Device\\Serial0"}, {"COM2", "\\Device\\Serial1"}, {"LPT1", "\\Device\\Parallel0"}},
    {{"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial1", "COM2"}},
    {{"COM1", "Communications Port (COM1)"}, {"COM2", "Communications Port (COM2)"},
     {"LPT1", "ECP Printer Port (LPT1)"}},
};

// A laptop with USB serial adapters only, none numbered COM1 or COM2, and
// one virtual port with no device behind it in the Ports class.
const FakeComputer kLaptop{
    {{"COM3", "\\Device\\Serial2"}, {"COM4", "\\Device\\Serial3"}, {"COM7", "\\Device\\VCP0"},
     {"COM10", "\\Device\\ProlificSerial0"}},
    {{"\\Device\\VCP0", "COM7"}, {"\\Device\\ProlificSerial0", "COM10"}, {"\\Device\\Serial2", "COM3"},
     {"\\Device\\Serial3", "COM4"}},
    {{"COM10", "Prolific USB-to-Serial Comm Port (COM10)"}, {"COM3", "USB-SERIAL CH340 (COM3)"},
     {"COM7", "USB Serial Port (COM7)"}},
};

// A counter where px9tester has run: COM5 and COM6 are its aliases of two
// ports present, COM7's alias leads to a port the computer lacks, and COM8
// could not be defined.
const FakeComputer kCounter{
    {{"COM1", "\\Device\\Serial0"}, {"COM2", "\\Device\\Serial1"}, {"COM5", "\\Device\\Serial0"},
     {"COM6", "\\Device\\Serial1"}, {"COM7", "\\Device\\Serial2"}, {"LPT2", "\\Device\\Parallel1"}},
    {{"\\Device\\Serial0", "COM1"}, {"\\Device\\Serial1", "COM2"}},
    {{"COM1", "Communications Port (COM1)"}, {"LPT2", "Printer Port (LPT2)"}},
};

// A counter PC without a parallel port whose USB receipt printer is shared
// and connected as LPT1 (net use LPT1 \\TILL\receipt).
const FakeComputer kSharedPrinter{
    {{"COM1", "\\Device\\Serial0"}, {"LPT1", "\\Device\\LanmanRedirector\\;LPT1:000000000001b2a3\\TILL\\receipt"}},
    {{"\\Device\\Serial0", "COM1"}},
    {},
};

// All three tables empty: no COM or LPT name is defined.
const FakeComputer kBare{};

// Added when a serial name is missing while other COM ports exist; not added when there is no COM
// port at all.
const std::string kRenumber = "\nDevice Manager gives a port another number: Ports (COM & LPT), the port's "
                              "Properties, Port Settings, Advanced, COM Port Number (one of COM1 to COM4).";
// Added to every serial tooltip of the guide built with offset 4, and to no parallel tooltip.
const std::string kOnlyFirstFour = "\nThis program points COM5 to COM8 at \\Device\\Serial0 to \\Device\\Serial3 at "
                                   "start-up and at every print test, so it reaches only the computer's first four "
                                   "serial ports; px9tester9x reaches any port numbered COM1 to COM4.";
// Added when an LPT name is missing; the four backslashes in the literal give two in the hint.
std::string shareHint(const std::string& name)
{
    return "\nA USB or network printer answers to " + name + " once it is shared and connected: net use " + name
        + " \\\\%COMPUTERNAME%\\<share name> /persistent:yes";
}

// serialOffset 4 sends COM1 to COM4 through the aliases COM5 to COM8: COM3 with offset 4 reads
// COM3, then COM7, then \Device\Serial2.
struct TooltipRow {
    std::string name;
    const FakeComputer* computer;
    int serialOffset;
    PortList list;
    std::string text;
    std::string expected;
};

class WindowsTooltip : public testing::TestWithParam<TooltipRow> {};

TEST_P(WindowsTooltip, SaysWhereTheNameLeadsOnThatComputer)
{
    const TooltipRow& row = GetParam();
    const FakeInventory inventory(*row.computer);
    // A new guide per row, so rows share no state beyond the constant computers.
    EXPECT_EQ(WindowsPortGuide(row.serialOffset, inventory).describe(row.list, row.text), row.expected);
}

// Missing-name lists are in number order (COM10 after COM7, not after COM1) and show a friendly
// name without its trailing port name; with offset 0 an alias name such as COM5, like lower-case
// com1, is refused as a name.
INSTANTIATE_TEST_SUITE_P(
    Computers, WindowsTooltip,
    testing::Values(
        TooltipRow{"BoardSerialPort", &kTower, 0, PortList::Serial, "COM1",
                   "COM1 \u2192 \\Device\\Serial0 (Communications Port (COM1))"},
        TooltipRow{"ParallelPort", &kTower, 0, PortList::Parallel, "LPT1",
                   "LPT1 \u2192 \\Device\\Parallel0 (ECP Printer Port (LPT1))"},
        TooltipRow{"UsbAdapter", &kLaptop, 0, PortList::Serial, "COM3",
                   "COM3 \u2192 \\Device\\Serial2 (USB-SERIAL CH340 (COM3))"},
        TooltipRow{"PortOutsideThePortsClass", &kLaptop, 0, PortList::Serial, "COM4", "COM4 \u2192 \\Device\\Serial3"},
        TooltipRow{"MissingNameListsThePortsInNumberOrder", &kLaptop, 0, PortList::Serial, "COM1",
                   "COM1: this computer has no COM1; it has COM3 (USB-SERIAL CH340), COM4, COM7 (USB Serial Port), "
                   "COM10 (Prolific USB-to-Serial Comm Port)"
                       + kRenumber},
        TooltipRow{"NoComPortAtAll", &kBare, 0, PortList::Serial, "COM2", "COM2: this computer has no COM port"},
        TooltipRow{"MissingParallelName", &kTower, 0, PortList::Parallel, "LPT2",
                   "LPT2: this computer has no LPT2; it has LPT1 (ECP Printer Port)" + shareHint("LPT2")},
        TooltipRow{"NoLptPortAtAll", &kLaptop, 4, PortList::Parallel, "LPT1",
                   "LPT1: this computer has no LPT port" + shareHint("LPT1")},
        TooltipRow{"SharedPrinterConnectedAsLpt1", &kSharedPrinter, 0, PortList::Parallel, "LPT1",
                   "LPT1 \u2192 \\Device\\LanmanRedirector\\;LPT1:000000000001b2a3\\TILL\\receipt"},
        TooltipRow{"MissingNameBesideASharedPrinter", &kSharedPrinter, 0, PortList::Parallel, "LPT2",
                   "LPT2: this computer has no LPT2; it has LPT1" + shareHint("LPT2")},
        TooltipRow{"AliasOfABoardPort", &kCounter, 4, PortList::Serial, "COM1",
                   "COM1 \u2192 COM5 \u2192 \\Device\\Serial0 (Communications Port (COM1))" + kOnlyFirstFour},
        TooltipRow{"AliasOfAPortWithoutFriendlyName", &kCounter, 4, PortList::Serial, "COM2",
                   "COM2 \u2192 COM6 \u2192 \\Device\\Serial1 (COM2)" + kOnlyFirstFour},
        TooltipRow{"AliasOfAPortTheComputerLacks", &kCounter, 4, PortList::Serial, "COM3",
                   "COM3 \u2192 COM7 \u2192 \\Device\\Serial2: no serial port of this computer is there"
                       + kOnlyFirstFour},
        TooltipRow{"AliasNotDefined", &kCounter, 4, PortList::Serial, "COM4",
                   "COM4 \u2192 COM8: COM8 is not defined now; every print test defines it again" + kOnlyFirstFour},
        TooltipRow{"ParallelNamesHaveNoAliasStep", &kCounter, 4, PortList::Parallel, "LPT2",
                   "LPT2 \u2192 \\Device\\Parallel1 (Printer Port (LPT2))"},
        TooltipRow{"AliasNameTypedInPx9tester9x", &kCounter, 0, PortList::Serial, "COM5",
                   "not a port name: the tests send nothing"},
        TooltipRow{"LowerCaseIsNotAPortName", &kTower, 0, PortList::Serial, "com1",
                   "not a port name: the tests send nothing"}),
    px9test::rowName);

// Without a place to keep connections the window offers none: the port's
// number is given in Device Manager.
TEST(WindowsPortGuideTest, OffersNoConnectionsWithoutAStore)
{
    // Built without a PortChoiceStore: every menu has an empty title and no devices.
    const FakeInventory tower(kTower);
    const WindowsPortGuide guide(0, tower);
    EXPECT_EQ(guide.connectMenu(PortList::Serial, "COM1").title, "");
    EXPECT_TRUE(guide.connectMenu(PortList::Parallel, "LPT1").devices.empty());
}

// The user's connections and installed printers of a made-up computer.
class FakeChoices : public PortChoiceStore {
public:
    // mutable because choose is const, so a const guide can still keep connections.
    mutable std::map<std::string, std::string> values;  // kept by a const guide, as the registry is
    std::vector<PrinterQueueEntry> installed;

    // An empty string for a name with no connection.
    std::string choice(const std::string& name) const override
    {
        const auto found = values.find(name);
        return found == values.end() ? std::string() : found->second;
    }
    // Choosing an empty string removes the name, which returns it to the default device.
    void choose(const std::string& name, const std::string& choice) const override
    {
        if (choice.empty())
            values.erase(name);
        else
            values[name] = choice;
    }
    std::vector<PrinterQueueEntry> printers() const override { return installed; }
};

// Installed printers as name and port pairs; the last one uses one string as both.
const std::vector<PrinterQueueEntry> kPrinters{{"POS-80", "USB001"}, {"收据打印机", "CUPS:收据打印机"},
                                               {"\\TILL\receipt", "\\TILL\receipt"}};

// Flattens a menu into label and target pairs, in menu order, so a whole menu compares in one
// EXPECT_EQ.
std::vector<std::pair<std::string, std::string>> entries(const ConnectMenu& menu)
{
    std::vector<std::pair<std::string, std::string>> all;
    for (const ConnectChoice& choice : menu.devices)
        all.emplace_back(choice.label, choice.target);
    return all;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

TEST(WindowsPortGuideTest, MenuListsEverySerialPortAndEveryPrinter)
{
    const FakeInventory laptop(kLaptop);
    FakeChoices choices;
    choices.installed = kPrinters;
    const WindowsPortGuide guide(0, laptop, &choices);
    const ConnectMenu serial = guide.connectMenu(PortList::Serial, "COM1");
    EXPECT_EQ(serial.title, "Connect COM1 to");
    EXPECT_EQ(serial.defaultTarget, "");
    // Serial ports first, in number order, with the bare COM name as target; then every printer,
    // labelled with its port and targeted as printer: plus its name.
    EXPECT_EQ(entries(serial), (Entries{{"COM3 (USB-SERIAL CH340)", "COM3"},
                                        {"COM4", "COM4"},
                                        {"COM7 (USB Serial Port)", "COM7"},
                                        {"COM10 (Prolific USB-to-Serial Comm Port)", "COM10"},
                                        {"POS-80 (USB001)", "printer:POS-80"},
                                        {"收据打印机 (CUPS:收据打印机)", "printer:收据打印机"},
                                        {"\\TILL\receipt (\\TILL\receipt)", "printer:\\TILL\receipt"}}));
    // LPT names: the printers only.
    EXPECT_EQ(entries(guide.connectMenu(PortList::Parallel, "LPT2")).size(), 3u);
    // LPT3 gets no menu at all.
    EXPECT_EQ(guide.connectMenu(PortList::Parallel, "LPT3").title, "");
    // px9tester's COM1-COM4 stay on its aliases: no serial connections.
    const WindowsPortGuide series(4, laptop, &choices);
    // With offset 4 the serial names stay on their aliases and offer no menu, while LPT names
    // still do.
    EXPECT_EQ(series.connectMenu(PortList::Serial, "COM1").title, "");
    EXPECT_EQ(series.connectMenu(PortList::Parallel, "LPT1").title, "Connect LPT1 to");
}

TEST(WindowsPortGuideTest, ConnectionsAreKeptByNameAndTheTooltipSaysWhereTheyLead)
{
    const FakeInventory laptop(kLaptop);
    FakeChoices choices;
    choices.installed = kPrinters;
    const WindowsPortGuide guide(0, laptop, &choices);
    guide.connect(PortList::Serial, "COM1", "COM7");
    guide.connect(PortList::Parallel, "LPT1", "printer:POS-80");
    guide.connect(PortList::Parallel, "LPT2", guide.networkPrinterTarget("192.168.1.50", "9100"));
    guide.connect(PortList::Serial, "COM2", "printer:收据打印机");
    // Only a COM name, a printer: target or a socket target is kept; a Linux device path is
    // dropped.
    guide.connect(PortList::Serial, "COM3", "/dev/ttyS0");  // not a Windows destination: not kept
    EXPECT_EQ(choices.values, (std::map<std::string, std::string>{{"COM1", "COM7"},
                                                                  {"COM2", "printer:收据打印机"},
                                                                  {"LPT1", "printer:POS-80"},
                                                                  {"LPT2", "socket://192.168.1.50:9100"}}));
    EXPECT_EQ(guide.describe(PortList::Serial, "COM1"), "COM1 → COM7 (USB Serial Port)");
    EXPECT_EQ(guide.describe(PortList::Serial, "COM2"), "COM2 → printer 收据打印机 (CUPS:收据打印机)");
    EXPECT_EQ(guide.describe(PortList::Parallel, "LPT1"), "LPT1 → printer POS-80 (USB001)");
    EXPECT_EQ(guide.describe(PortList::Parallel, "LPT2"), "LPT2 → 192.168.1.50:9100");

    // What has gone since: the port or the printer.
    choices.values["COM4"] = "COM12";
    EXPECT_EQ(guide.describe(PortList::Serial, "COM4"), "COM4 → COM12: this computer has no COM12 now");
    // Removing the printers makes the kept LPT1 connection lead nowhere, and the tooltip says so.
    choices.installed.clear();
    EXPECT_EQ(guide.describe(PortList::Parallel, "LPT1"),
              "LPT1 → printer POS-80: no printer of this name is installed now");

    // Default device: the name leads where Windows names it again.
    guide.connect(PortList::Serial, "COM1", "");
    EXPECT_EQ(choices.values.count("COM1"), 0u);
    // With no connection left, the tooltip falls back to the inventory, and the right-click hint
    // takes the place of the Device Manager hint.
    EXPECT_EQ(guide.describe(PortList::Serial, "COM1"),
              "COM1: this computer has no COM1; it has COM3 (USB-SERIAL CH340), COM4, COM7 (USB Serial Port), COM10 "
              "(Prolific USB-to-Serial Comm Port)\nRight-click the port list to connect COM1 to a serial port, an "
              "installed printer or a network printer.");
    // px9tester's COM1 ignores what px9tester9x's COM1 is connected to.
    choices.values["COM1"] = "COM7";
    const WindowsPortGuide series(4, laptop, &choices);
    // A guide with offset 4 does not read COM1's kept connection at all.
    EXPECT_EQ(series.describe(PortList::Serial, "COM1").find("COM7"), std::string::npos);
}

TEST(WindowsPortGuideTest, NetworkPrinterTakesTheSameChecksAsOnLinux)
{
    const FakeInventory bare(kBare);
    FakeChoices choices;
    const WindowsPortGuide guide(0, bare, &choices);
    // An IPv6 address gains brackets, as in the window's checks.
    EXPECT_EQ(guide.networkPrinterTarget("fe80::1", "9100"), "socket://[fe80::1]:9100");
    // A space in the host, a port above 65535, an empty host and a port with letters each throw
    // Failure instead of giving a target.
    for (const auto& [host, port] : {std::pair("printer one", "9100"), std::pair("192.168.1.50", "70000"),
                                     std::pair("", "9100"), std::pair("host", "91x")})
        EXPECT_THROW(guide.networkPrinterTarget(host, port), Failure) << host << ":" << port;
}

} // namespace
