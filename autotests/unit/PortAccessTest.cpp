// Before any click: when this user may not write the device a port name
// leads to, the port's tooltip says so and names the group to join, instead
// of the failure box (after which the program ends) being the first to tell.
// The user is "nobody", for whom the kernel checks the device's mode.
#include "DeviceError.h"
#include "OtherUser.h"
#include "SystemPortGuide.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr gid_t kDialout = 20;  // Debian's group of the serial ports

// A folder everyone may search, holding FIFOs of root and the group dialout
// that stand for serial ports: "closed" only the group may write, "open"
// everyone.
class StandInDevices {
public:
    StandInDevices()
    {
        std::string pattern = (fs::temp_directory_path() / "px9-access-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        ::chmod(folder_.c_str(), 0755);
        for (const auto& [name, mode] : {std::pair{"closed", 0660}, std::pair{"open", 0666}}) {
            const fs::path node = folder_ / name;
            if (::mkfifo(node.c_str(), 0600) != 0 || ::chown(node.c_str(), 0, kDialout) != 0
                || ::chmod(node.c_str(), mode_t(mode)) != 0)
                throw std::runtime_error("cannot make " + node.string());
        }
    }
    ~StandInDevices() { fs::remove_all(folder_); }
    std::string operator()(const char* name) const { return (folder_ / name).string(); }

private:
    fs::path folder_;
};

const std::string kJoinDialout = "You may not write to this device. The device belongs to the group \"dialout\", which "
                                 "may write to it. Your user must be a member of it: sudo usermod -aG dialout $USER, "
                                 "then log out and in again.";

class PortAccess : public testing::Test {
protected:
    void SetUp() override
    {
        if (!runsAsRoot())
            GTEST_SKIP() << "giving a stand-in device to the group dialout needs root";
    }
};

TEST_F(PortAccess, SaysWhenThisUserMayNotWrite)
{
    const StandInDevices devices;
    EXPECT_EQ(runUnprivileged([&] { return writeAccessProblem(devices("closed")); }), kJoinDialout);
    EXPECT_EQ(runUnprivileged([&] { return writeAccessProblem(devices("open")); }), "");
    EXPECT_EQ(runUnprivileged([&] { return writeAccessProblem(devices("missing")); }), "") << "said as not present";
    EXPECT_EQ(writeAccessProblem(devices("closed")), "") << "root may write";
}

TEST_F(PortAccess, TheTooltipSaysItBeforeTheClick)
{
    const StandInDevices devices;
    const std::string tooltips = runUnprivileged([&] {
        // A device-name folder of nobody's own, under /tmp.
        char base[] = "/tmp/px9-nobody-XXXXXX";
        if (!::mkdtemp(base))
            return std::string("no folder for nobody");
        const DeviceFolder folder(fs::path(base) / "kestrova-px9" / "dosdevices");
        folder.link("com1", devices("closed"));
        folder.link("com2", devices("open"));
        const PrinterPorts ports{folder, 0};
        const SystemPortGuide directions(ports, DeviceDiscovery("/nonexistent/sys", "/nonexistent/dev"));
        const std::string text = directions.describe(PortList::Serial, "COM1") + "|"
            + directions.describe(PortList::Serial, "COM2");
        fs::remove_all(base);
        return text;
    });
    EXPECT_EQ(tooltips, "COM1 \u2192 " + devices("closed") + " (FIFO)\n" + kJoinDialout + "|COM2 \u2192 "
                            + devices("open") + " (FIFO)");
}

} // namespace
