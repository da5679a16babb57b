// Finding the printer ports of a machine from sysfs and the device folder:
// a fake machine in a scratch folder, laid out as the kernel and udev lay
// out the real ones, with plain files standing for the device nodes.
#include "DeviceDiscovery.h"
#include "FakeMachine.h"
#include "TestDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

// Prints a FoundDevice in gtest failure messages as its link target, node, quoted description and
// kind on one line.
void PrintTo(const FoundDevice& device, std::ostream* out)
{
    *out << "{" << device.linkTarget << ", " << device.node << ", \"" << device.description << "\", "
         << (device.kind == PortKind::Serial ? "serial" : "parallel") << "}";
}

// Prints a PathReport as present or absent followed by its quoted description.
void PrintTo(const PathReport& report, std::ostream* out)
{
    *out << (report.present ? "present" : "absent") << " \"" << report.description << "\"";
}

namespace {

TEST(DeviceDiscovery, ListsSerialPortsWithHardwareByTheirStableNames)
{
    const FakeMachine machine;
    const std::string dev = machine.dev().string();
    // present() must return exactly this order. For the FTDI adapter the link target is its stable
    // by-id name, while node is the ttyUSB0 it resolves to; in the other rows both are the same
    // path.
    const std::vector<FoundDevice> expected{
        {dev + "/ttyS0", dev + "/ttyS0", "serial port", PortKind::Serial},
        {dev + "/ttyAMA0", dev + "/ttyAMA0", "board serial port", PortKind::Serial},
        {dev + "/" + kFtdiById, dev + "/ttyUSB0", "FTDI FT232R USB UART", PortKind::Serial},
        {dev + "/ttyUSB10", dev + "/ttyUSB10", "USB serial adapter", PortKind::Serial},
        {dev + "/ttyACM0", dev + "/ttyACM0", "TM-T20III Receipt", PortKind::Serial},
        {dev + "/rfcomm0", dev + "/rfcomm0", "Bluetooth serial port", PortKind::Serial},
    };
    // Paths that the Describe rows report as absent, such as ttyS1 or rfcomm1, must not appear in
    // this list.
    EXPECT_EQ(machine.discovery().present(PortKind::Serial), expected);
}

TEST(DeviceDiscovery, ListsParallelPortsAndUsbPrinters)
{
    const FakeMachine machine;
    const std::string dev = machine.dev().string();
    const std::vector<FoundDevice> expected{
        {dev + "/lp0", dev + "/lp0", "parallel port", PortKind::Parallel},
        {dev + "/usb/lp0", dev + "/usb/lp0", "EPSON TM-T88V", PortKind::Parallel},
        {dev + "/usb/lp1", dev + "/usb/lp1", "USB printer", PortKind::Parallel},
    };
    // Parallel ports and USB printers both count as PortKind::Parallel. A USB printer with a sysfs
    // name gets that name, and the other gets "USB printer".
    EXPECT_EQ(machine.discovery().present(PortKind::Parallel), expected);
}

// The line a missing device's failure text ends with.
TEST(DeviceDiscovery, ListsWhatIsPresentForAFailureText)
{
    const FakeMachine machine;
    const std::string dev = machine.dev().string();
    // Each present device appears as its path with the description in parentheses, comma-separated
    // in the order present() gives, and the line ends with a full stop.
    EXPECT_EQ(presentDevicesText(PortKind::Parallel, machine.discovery()),
              "Printers present: " + dev + "/lp0 (parallel port), " + dev + "/usb/lp0 (EPSON TM-T88V), " + dev
                  + "/usb/lp1 (USB printer).");
    // Folders that do not exist give no devices, so each kind falls back to its own sentence for
    // an empty machine.
    const DeviceDiscovery empty("/nonexistent/sys", "/nonexistent/dev");
    EXPECT_EQ(presentDevicesText(PortKind::Serial, empty), "No serial device is present on this machine.");
    EXPECT_EQ(presentDevicesText(PortKind::Parallel, empty), "No printer is present on this machine.");
}

// A machine without the folders finds nothing and fails nowhere.
TEST(DeviceDiscovery, AnEmptyMachineHasNoPorts)
{
    const DeviceDiscovery discovery("/nonexistent/sys", "/nonexistent/dev");
    EXPECT_TRUE(discovery.present(PortKind::Serial).empty());
    EXPECT_TRUE(discovery.present(PortKind::Parallel).empty());
    // describe on such a machine reports the path as absent and "not present" rather than failing.
    EXPECT_EQ(discovery.describe("/nonexistent/dev/ttyUSB0"), (PathReport{false, "not present"}));
}

struct DescribeCase {
    std::string name;
    std::string path;  // "<dev>/", "<root>/" stand for the fake machine's folders
    PathReport expected;
};

void PrintTo(const DescribeCase& c, std::ostream* out)
{
    *out << c.path;
}

// Describing only reads, so one machine serves every row.
class Describe : public testing::TestWithParam<DescribeCase> {
protected:
    // One fake machine, one pty, a FIFO and an empty file are made once before the first row and
    // freed after the last, since the rows only read them.
    static void SetUpTestSuite()
    {
        machine_ = std::make_unique<FakeMachine>();
        pty_ = std::make_unique<PseudoTerminal>();
        ASSERT_EQ(::mkfifo((machine_->root() / "fifo").c_str(), 0600), 0);
        // The empty file is what the "File" row expects to see described as "file".
        std::ofstream(machine_->root() / "capture.bin");
    }
    static void TearDownTestSuite()
    {
        pty_.reset();
        machine_.reset();
    }

    static std::unique_ptr<FakeMachine> machine_;
    static std::unique_ptr<PseudoTerminal> pty_;
};

std::unique_ptr<FakeMachine> Describe::machine_;
std::unique_ptr<PseudoTerminal> Describe::pty_;

TEST_P(Describe, SaysWhatAHostPathReaches)
{
    std::string path = GetParam().path;
    // Each placeholder is replaced only at the start of the path. For example, "<dev>/ttyUSB0"
    // becomes the machine's dev folder followed by "/ttyUSB0", while the socket URL has no
    // placeholder and stays as written.
    for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"<dev>", machine_->dev().string()},
                                             {"<root>", machine_->root().string()},
                                             {"<pty>", pty_->slavePath()}}) {
        if (path.starts_with(placeholder))
            path = value + path.substr(placeholder.size());
    }
    // Streaming the resolved path shows which host path a failing row actually asked about.
    EXPECT_EQ(machine_->discovery().describe(path), GetParam().expected) << path;
}

// The rows tell "not present" apart from "no serial hardware": ttyS1 and ttyS2 have no serial
// hardware, while ttyS3 and unplugged adapters are not present. A folder counts as absent too.
INSTANTIATE_TEST_SUITE_P(
    DeviceDiscovery, Describe,
    testing::Values(
        DescribeCase{"UsbAdapterNode", "<dev>/ttyUSB0", {true, "FTDI FT232R USB UART"}},
        DescribeCase{"UsbAdapterStableName", "<dev>/" + kFtdiById, {true, "FTDI FT232R USB UART"}},
        DescribeCase{"AdapterWithoutProductName", "<dev>/ttyUSB10", {true, "USB serial adapter"}},
        DescribeCase{"AcmProductWithoutMaker", "<dev>/ttyACM0", {true, "TM-T20III Receipt"}},
        DescribeCase{"SerialPortWithUart", "<dev>/ttyS0", {true, "serial port"}},
        DescribeCase{"BoardUart", "<dev>/ttyAMA0", {true, "board serial port"}},
        DescribeCase{"BluetoothLinkNotNamedByItsAdapter", "<dev>/rfcomm0", {true, "Bluetooth serial port"}},
        DescribeCase{"UnboundBluetoothLink", "<dev>/rfcomm1", {false, "not present"}},
        DescribeCase{"PhantomSerialPort", "<dev>/ttyS1", {false, "no serial hardware"}},
        DescribeCase{"SerialPortUnknownToSysfs", "<dev>/ttyS2", {false, "no serial hardware"}},
        DescribeCase{"MissingSerialNode", "<dev>/ttyS3", {false, "not present"}},
        DescribeCase{"UnpluggedAdapter", "<dev>/ttyUSB1", {false, "not present"}},
        DescribeCase{"UnpluggedAdapterStableName", "<dev>/serial/by-id/usb-Prolific-if00-port0", {false, "not present"}},
        DescribeCase{"UsbPrinterNamedBySysfs", "<dev>/usb/lp0", {true, "EPSON TM-T88V"}},
        DescribeCase{"UsbPrinter", "<dev>/usb/lp1", {true, "USB printer"}},
        DescribeCase{"ParallelPort", "<dev>/lp0", {true, "parallel port"}},
        DescribeCase{"MissingParallelPort", "<dev>/lp1", {false, "not present"}},
        DescribeCase{"NetworkPrinter", "socket://192.168.1.50:9100", {true, "network printer"}},
        DescribeCase{"Fifo", "<root>/fifo", {true, "FIFO"}},
        DescribeCase{"File", "<root>/capture.bin", {true, "file"}},
        DescribeCase{"PseudoTerminal", "<pty>", {true, "terminal"}},
        DescribeCase{"Folder", "<root>/sys", {false, "a folder, not a device"}},
        DescribeCase{"MissingFile", "<root>/nothing", {false, "not present"}}),
    [](const auto& info) { return info.param.name; });

} // namespace
