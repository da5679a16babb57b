// The failure texts an operator can meet, each with the step, the device by
// name and host path, the reason and what to do.
#include "DeviceError.h"
#include "OtherUser.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using testing::HasSubstr;
using testing::Not;

namespace {

using px9test::PrintTo;

const std::string kFolder = "/home/ann/.config/kestrova-px9/dosdevices";

HostDevice deviceAt(const std::string& name, const std::string& hostPath)
{
    const PortKind kind = name.starts_with("lpt") ? PortKind::Parallel : PortKind::Serial;
    return HostDevice{name, hostPath, kind, kFolder, std::nullopt};
}

struct MessageCase {
    std::string name;
    DeviceStep step;
    std::string deviceName;
    std::string hostPath;
    int error;
    std::vector<std::string> mentions;
    std::vector<std::string> absent = {};
};

class FailureText : public testing::TestWithParam<MessageCase> {};

TEST_P(FailureText, NamesDeviceReasonAndRemedy)
{
    const MessageCase& c = GetParam();
    const std::string text = describeDeviceFailure(c.step, deviceAt(c.deviceName, c.hostPath), c.error);
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    for (const std::string& wrong : c.absent)
        EXPECT_THAT(text, Not(HasSubstr(wrong)));
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FailureText,
    testing::Values(
        MessageCase{"Missing", DeviceStep::Open, "com1", "/dev/ttyS0", ENOENT,
                    {"Could not open com1 (/dev/ttyS0): No such file",
                     "right-click the port list in the window and choose \"Connect COM1 to\"", "erial device"}},
        MessageCase{"MissingPrinterIsNamedWithoutItsColon", DeviceStep::Open, "lpt2:", "/dev/lp1", ENOENT,
                    {"Could not open lpt2 (/dev/lp1)", "choose \"Connect LPT2 to\"", "rinter"}},
        MessageCase{"NoUartBehindTheNode", DeviceStep::Open, "com2", "/dev/ttyS1", EIO,
                    {"no serial hardware behind /dev/ttyS1", "USB serial adapter",
                     "choose \"Connect COM2 to\"", "erial device"}},
        MessageCase{"LockedByAnother", DeviceStep::Lock, "com1", "/dev/ttyS0", EWOULDBLOCK,
                    {"Could not open com1 (/dev/ttyS0)", "in use by another program"}},
        MessageCase{"BusyOnOpen", DeviceStep::Open, "com1", "/dev/ttyS0", EBUSY, {"in use by another program"}},
        MessageCase{"NotASerialPort", DeviceStep::Configure, "com1", "/tmp/file", ENOTTY,
                    {"Could not set up com1", "not a serial port"}},
        MessageCase{"OutOfPaper", DeviceStep::Write, "lpt1:", "/dev/lp0", ENOSPC,
                    {"Could not write to lpt1 (/dev/lp0)", "out of paper"}},
        MessageCase{"GoneWhileWriting", DeviceStep::Write, "com1", "/dev/ttyUSB0", EIO,
                    {"Input/output error", "gone"}, {"no serial hardware"}},
        MessageCase{"NothingAttached", DeviceStep::Open, "lpt1:", "/dev/lp0", ENXIO, {"gone or nothing is attached"}},
        MessageCase{"Stalled", DeviceStep::Drain, "com1", "/dev/ttyS0", kStalledError,
                    {"Could not finish sending to com1", "accepted no data for 10 seconds", "handshake"}}),
    px9test::rowName);

// Permission hints follow the device's real owner, group and mode.
struct PermissionCase {
    std::string name;
    std::string deviceName;
    uid_t owner;
    gid_t group;
    mode_t mode;
    std::vector<std::string> mentions;
    std::vector<std::string> absent;
};

class PermissionText : public testing::TestWithParam<PermissionCase> {};

TEST_P(PermissionText, NamesWhoMayGrantAccess)
{
    const PermissionCase& c = GetParam();
    if (!runsAsRoot())
        GTEST_SKIP() << "giving a stand-in device to root, dialout or lp needs root";
    ScratchConfigHome scratch;
    const std::string node = (scratch.path() / "node").string();
    { std::ofstream(node.c_str()); }
    ASSERT_EQ(::chown(node.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
    const std::string text = describeDeviceFailure(DeviceStep::Open, deviceAt(c.deviceName, node), EACCES);
    EXPECT_THAT(text, HasSubstr("Permission denied"));
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    for (const std::string& wrong : c.absent)
        EXPECT_THAT(text, Not(HasSubstr(wrong)));
}

INSTANTIATE_TEST_SUITE_P(
    Owners, PermissionText,
    testing::Values(
        PermissionCase{"SerialGroupMayWrite", "com1", 0, 20, 0660,
                       {"group \"dialout\"", "sudo usermod -aG dialout $USER", "log out and in again"}, {}},
        PermissionCase{"PrinterGroupMayWrite", "lpt1:", 0, 7, 0660, {"group \"lp\"", "usermod -aG lp"}, {}},
        PermissionCase{"OnlyRoot", "com1", 0, 0, 0600, {"Only root may write to it", "udev rule"},
                       {"usermod", "dialout"}},
        PermissionCase{"GroupMayOnlyRead", "com1", 0, 20, 0640, {"Only root may write to it"}, {"usermod"}},
        PermissionCase{"OnlyAnotherUser", "lpt1:", kNobody, 7, 0600,
                       {"Only its owner, user nobody (uid 65534), may write to it"}, {"usermod"}}),
    px9test::rowName);

// Every way the device-name folder can be unusable names the folder, what is
// wrong with it, and the command that mends it.
struct FolderCase {
    std::string name;
    FolderProblem problem;
    std::vector<std::string> mentions;
};

class FolderText : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderText, SaysWhyAndHowToMendIt)
{
    const FolderCase& c = GetParam();
    HostDevice device = deviceAt("com5", kFolder + "/com5");
    device.folderProblem = c.problem;
    const std::string text = describeFolderProblem(device);
    EXPECT_THAT(text, HasSubstr("Could not open com5 (" + kFolder + "/com5)"));
    EXPECT_THAT(text, HasSubstr("device-name folder " + kFolder));
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    EXPECT_THAT(text, Not(HasSubstr("dialout")));
}

using Kind = FolderProblem::Kind;
const std::string kBase = "/home/ann/.config";
const std::string kOurs = kBase + "/kestrova-px9";

INSTANTIATE_TEST_SUITE_P(
    Problems, FolderText,
    testing::Values(
        FolderCase{"NotOwned", {Kind::NotOwned, kFolder, kNobody, 0, 0, ""},
                   {"not trusted", "belongs to user nobody (uid 65534), not to you", "rm -r \"" + kFolder + "\""}},
        FolderCase{"WritableByOthers", {Kind::WritableByOthers, kOurs, 1000, 02777, 0, ""},
                   {"not trusted", "group or others may write into " + kOurs + " (mode 2777)",
                    "chmod go-w \"" + kOurs + "\""}},
        FolderCase{"ForeignLink", {Kind::ForeignLink, kOurs, kNobody, 0, 0, ""},
                   {"not trusted", "reached through the symbolic link " + kOurs, "user nobody",
                    "rm \"" + kOurs + "\""}},
        FolderCase{"NotAFolder", {Kind::NotAFolder, kOurs, 1000, 0, 0, ""},
                   {kOurs + " is not a folder", "mv \"" + kOurs + "\""}},
        FolderCase{"BaseIsAFile", {Kind::BaseNotAFolder, kBase, 0, 0, 0, "XDG_CONFIG_HOME"},
                   {"XDG_CONFIG_HOME names " + kBase + ", which is a file, not a folder",
                    "set XDG_CONFIG_HOME to a folder of yours"}},
        FolderCase{"BaseHasNoParent", {Kind::BaseParentMissing, kBase, 0, 0, 0, "XDG_CONFIG_HOME"},
                   {"XDG_CONFIG_HOME names " + kBase + ", which has no parent folder /home/ann"}},
        FolderCase{"Denied", {Kind::Inaccessible, kFolder, 0, 0, EACCES, ""},
                   {"cannot be used", "Permission denied", "chmod 700 \"" + kFolder + "\""}}),
    px9test::rowName);

} // namespace
