// FakeMachine: the sysfs and /dev folders of a made-up machine in a scratch
// folder, laid out as the kernel and udev lay out the real ones, with plain
// files standing for the device nodes, for tests of device discovery.
#pragma once

#include "DeviceDiscovery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

inline const std::string kFtdiById = "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// A machine with an FTDI adapter (ttyUSB0), an adapter whose sysfs folders
// name no product (ttyUSB10), a CDC-ACM printer (ttyACM0), a real 8250 port
// (ttyS0) beside phantom ones (ttyS1 of type 0, ttyS2 with no sysfs entry),
// a board's UART (ttyAMA0), a Bluetooth serial link (rfcomm0, whose sysfs
// device is a Bluetooth adapter with a product name of its own), a parallel
// port (lp0) and two USB printers (usb/lp0 named by sysfs, usb/lp1 not).
class FakeMachine {
public:
    FakeMachine()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "px9-discovery-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        // A product above the sysfs root must never be taken for a device's.
        file(root_ / "product", "Not a device");

        const std::filesystem::path usb = "devices/pci0000:00/0000:00:14.0/usb1";
        usbDevice(usb / "1-2", "FTDI", "FT232R USB UART");
        ttyDevice("ttyUSB0", usb / "1-2/1-2:1.0/ttyUSB0/tty/ttyUSB0", "../../../ttyUSB0");
        link(dev() / kFtdiById, "../../ttyUSB0");
        link(dev() / "serial/by-id/usb-Prolific-if00-port0", "../../ttyUSB1");  // left behind by an unplugged one
        usbDevice(usb / "1-3", "", "TM-T20III Receipt");
        ttyDevice("ttyACM0", usb / "1-3/1-3:1.0/tty/ttyACM0", "../../../1-3:1.0");
        usbDevice(usb / "1-4", "EPSON", "EPSON TM-T88V");
        std::filesystem::create_directories(sys() / usb / "1-4/1-4:1.0/usbmisc/lp0");
        link(sys() / "class/usbmisc/lp0", std::filesystem::path("../..") / usb / "1-4/1-4:1.0/usbmisc/lp0");
        link(sys() / usb / "1-4/1-4:1.0/usbmisc/lp0/device", "../../../1-4:1.0");

        ttyDevice("ttyS0", "devices/pnp0/00:04/tty/ttyS0");
        file(sys() / "class/tty/ttyS0/type", "4\n");
        ttyDevice("ttyS1", "devices/platform/serial8250/tty/ttyS1");
        file(sys() / "class/tty/ttyS1/type", "0\n");
        ttyDevice("ttyUSB10", "devices/platform/adapter/ttyUSB10/tty/ttyUSB10", "../../../ttyUSB10");
        ttyDevice("ttyAMA0", "devices/platform/soc/fe201000.serial/tty/ttyAMA0", "../../../fe201000.serial");
        usbDevice(usb / "1-5", "Intel Corp.", "Bluetooth Radio");
        ttyDevice("rfcomm0", usb / "1-5/1-5:1.0/bluetooth/hci0/hci0:11/tty/rfcomm0", "../../../hci0:11");

        for (const char* node : {"ttyS0", "ttyS1", "ttyS2", "ttyAMA0", "ttyUSB0", "ttyUSB10", "ttyACM0", "rfcomm0",
                                 "tty0", "ttyUSB0.old", "rfcomm", "lp0", "usb/lp0", "usb/lp1"})
            file(dev() / node, "");
    }
    ~FakeMachine()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FakeMachine(const FakeMachine&) = delete;
    FakeMachine& operator=(const FakeMachine&) = delete;

    std::filesystem::path root() const { return root_; }
    std::filesystem::path sys() const { return root_ / "sys"; }
    std::filesystem::path dev() const { return root_ / "dev"; }
    DeviceDiscovery discovery() const { return DeviceDiscovery(sys(), dev()); }

private:
    static void file(const std::filesystem::path& path, const std::string& text)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    static void link(const std::filesystem::path& path, const std::filesystem::path& target)
    {
        std::filesystem::create_directories(path.parent_path());
        std::filesystem::create_symlink(target, path);
    }
    void usbDevice(const std::filesystem::path& folder, const std::string& maker, const std::string& product) const
    {
        if (!maker.empty())
            file(sys() / folder / "manufacturer", maker + "\n");
        file(sys() / folder / "product", product + "\n");
    }
    // class/tty/NAME links to the tty's own folder, whose device link, if
    // any, leads to the hardware it belongs to.
    void ttyDevice(const std::string& name, const std::filesystem::path& folder, const std::filesystem::path& deviceLink = {}) const
    {
        std::filesystem::create_directories(sys() / folder);
        link(sys() / "class/tty" / name, "../.." / folder);
        if (!deviceLink.empty())
            link(sys() / folder / "device", deviceLink);
    }

    std::filesystem::path root_;
};
