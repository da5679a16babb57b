// Finding the printer ports of a machine from sysfs and the device folder:
// a fake machine in a scratch folder, laid out as the kernel and udev lay
// out the real ones, with plain files standing for the device nodes.
#include "DeviceDiscovery.h"
#include "TestDevices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <sys/stat.h>

namespace fs = std::filesystem;

void PrintTo(const FoundDevice& device, std::ostream* out)
{
    *out << "{" << device.linkTarget << ", " << device.node << ", \"" << device.description << "\", "
         << (device.kind == PortKind::Serial ? "serial" : "parallel") << "}";
}

void PrintTo(const PathReport& report, std::ostream* out)
{
    *out << (report.present ? "present" : "absent") << " \"" << report.description << "\"";
}

namespace {

const std::string kFtdiById = "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// A machine with an FTDI adapter (ttyUSB0), an adapter whose sysfs folders
// name no product (ttyUSB10), a CDC-ACM printer (ttyACM0), a real 8250 port
// (ttyS0) beside phantom ones (ttyS1 of type 0, ttyS2 with no sysfs entry),
// a parallel port (lp0) and two USB printers (usb/lp0 named by sysfs,
// usb/lp1 not).
class FakeMachine {
public:
    FakeMachine()
    {
        std::string pattern = (fs::temp_directory_path() / "px9-discovery-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // A product above the sysfs root must never be taken for a device's.
        file(root_ / "product", "Not a device");

        const fs::path usb = "devices/pci0000:00/0000:00:14.0/usb1";
        usbDevice(usb / "1-2", "FTDI", "FT232R USB UART");
        ttyDevice("ttyUSB0", usb / "1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0", "../../../ttyUSB0");
        link(dev() / kFtdiById, "../../ttyUSB0");
        link(dev() / "serial/by-id/usb-Prolific-if00-port0", "../../ttyUSB1");  // left behind by an unplugged one
        usbDevice(usb / "1-3", "", "TM-T20III Receipt");
        ttyDevice("ttyACM0", usb / "1-3/1-3:1.0/tty/ttyACM0", "../../../1-3:1.0");
        usbDevice(usb / "1-4", "EPSON", "EPSON TM-T88V");
        fs::create_directories(sys() / usb / "1-4/1-4:1.0/usbmisc/lp0");
        link(sys() / "class/usbmisc/lp0", fs::path("../..") / usb / "1-4/1-4:1.0/usbmisc/lp0");
        link(sys() / usb / "1-4/1-4:1.0/usbmisc/lp0/device", "../../../1-4:1.0");

        ttyDevice("ttyS0", "devices/pnp0/00:04/tty/ttyS0");
        file(sys() / "class/tty/ttyS0/type", "4\n");
        ttyDevice("ttyS1", "devices/platform/serial8250/tty/ttyS1");
        file(sys() / "class/tty/ttyS1/type", "0\n");
        ttyDevice("ttyUSB10", "devices/platform/adapter/ttyUSB10/tty/ttyUSB10", "../../../ttyUSB10");

        for (const char* node : {"ttyS0", "ttyS1", "ttyS2", "ttyUSB0", "ttyUSB10", "ttyACM0", "tty0", "ttyUSB0.old",
                                 "lp0", "usb/lp0", "usb/lp1"})
            file(dev() / node, "");
    }
    ~FakeMachine()
    {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    fs::path root() const { return root_; }
    fs::path sys() const { return root_ / "sys"; }
    fs::path dev() const { return root_ / "dev"; }
    DeviceDiscovery discovery() const { return DeviceDiscovery(sys(), dev()); }

private:
    static void file(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static void link(const fs::path& path, const fs::path& target)
    {
        fs::create_directories(path.parent_path());
        fs::create_symlink(target, path);
    }
    void usbDevice(const fs::path& folder, const std::string& maker, const std::string& product) const
    {
        if (!maker.empty())
            file(sys() / folder / "manufacturer", maker + "\n");
        file(sys() / folder / "product", product + "\n");
    }
    // class/tty/NAME links to the tty's own folder, whose device link, if
    // any, leads to the hardware it belongs to.
    void ttyDevice(const std::string& name, const fs::path& folder, const fs::path& deviceLink = {}) const
    {
        fs::create_directories(sys() / folder);
        link(sys() / "class/tty" / name, "../.." / folder);
        if (!deviceLink.empty())
            link(sys() / folder / "device", deviceLink);
    }

    fs::path root_;
};

TEST(DeviceDiscovery, ListsSerialPortsWithHardwareByTheirStableNames)
{
    const FakeMachine machine;
    const std::string dev = machine.dev().string();
    const std::vector<FoundDevice> expected{
        {dev + "/ttyS0", dev + "/ttyS0", "serial port", PortKind::Serial},
        {dev + "/" + kFtdiById, dev + "/ttyUSB0", "FTDI FT232R USB UART", PortKind::Serial},
        {dev + "/ttyUSB10", dev + "/ttyUSB10", "USB serial adapter", PortKind::Serial},
        {dev + "/ttyACM0", dev + "/ttyACM0", "TM-T20III Receipt", PortKind::Serial},
    };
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
    EXPECT_EQ(machine.discovery().present(PortKind::Parallel), expected);
}

// The line a missing device's failure text ends with.
TEST(DeviceDiscovery, ListsWhatIsPresentForAFailureText)
{
    const FakeMachine machine;
    const std::string dev = machine.dev().string();
    EXPECT_EQ(presentDevicesText(PortKind::Parallel, machine.discovery()),
              "Printers present: " + dev + "/lp0 (parallel port), " + dev + "/usb/lp0 (EPSON TM-T88V), " + dev
                  + "/usb/lp1 (USB printer).");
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
    static void SetUpTestSuite()
    {
        machine_ = std::make_unique<FakeMachine>();
        pty_ = std::make_unique<PseudoTerminal>();
        ASSERT_EQ(::mkfifo((machine_->root() / "fifo").c_str(), 0600), 0);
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
    for (const auto& [placeholder, value] : {std::pair<std::string, std::string>{"<dev>", machine_->dev().string()},
                                             {"<root>", machine_->root().string()},
                                             {"<pty>", pty_->slavePath()}}) {
        if (path.starts_with(placeholder))
            path = value + path.substr(placeholder.size());
    }
    EXPECT_EQ(machine_->discovery().describe(path), GetParam().expected) << path;
}

INSTANTIATE_TEST_SUITE_P(
    DeviceDiscovery, Describe,
    testing::Values(
        DescribeCase{"UsbAdapterNode", "<dev>/ttyUSB0", {true, "FTDI FT232R USB UART"}},
        DescribeCase{"UsbAdapterStableName", "<dev>/" + kFtdiById, {true, "FTDI FT232R USB UART"}},
        DescribeCase{"AdapterWithoutProductName", "<dev>/ttyUSB10", {true, "USB serial adapter"}},
        DescribeCase{"AcmProductWithoutMaker", "<dev>/ttyACM0", {true, "TM-T20III Receipt"}},
        DescribeCase{"SerialPortWithUart", "<dev>/ttyS0", {true, "serial port"}},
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
