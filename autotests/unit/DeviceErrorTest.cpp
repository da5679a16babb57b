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

// This path only appears in the texts; the tests here never create anything there.
const std::string kFolder = "/home/ann/.config/kestrova-px9/dosdevices";

// Names that start with "lpt" are parallel and all others serial, so "lpt2:" is Parallel and
// "com7" is Serial; no folder problem is set.
HostDevice deviceAt(const std::string& name, const std::string& hostPath)
{
    const PortKind kind = name.starts_with("lpt") ? PortKind::Parallel : PortKind::Serial;
    return HostDevice{name, hostPath, kind, kFolder, std::nullopt};
}

// Every mention must appear in the text and no absent entry may; absent defaults to empty.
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
    // error is an errno value or kStalledError. The step picks the verb: Open and Lock give "Could
    // not open", Configure "Could not set up", Write "Could not write to" and Drain "Could not
    // finish sending to".
    const std::string text = describeDeviceFailure(c.step, deviceAt(c.deviceName, c.hostPath), c.error);
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    for (const std::string& wrong : c.absent)
        EXPECT_THAT(text, Not(HasSubstr(wrong)));
}

// Partial words such as "erial device" and "rinter" match whether the text capitalises them or
// not. EWOULDBLOCK at the Lock step and EBUSY at Open both read as "in use by another program".
INSTANTIATE_TEST_SUITE_P(
    Errors, FailureText,
    testing::Values(
        MessageCase{"Missing", DeviceStep::Open, "com1", "/dev/ttyS0", ENOENT,
                    {"Could not open COM1 (/dev/ttyS0): No such file",
                     "right-click the port list in the window and choose \"Connect COM1 to\"", "erial device"}},
        MessageCase{"MissingPrinterIsNamedAsTheWindowNamesIt", DeviceStep::Open, "lpt2:", "/dev/lp1", ENOENT,
                    {"Could not open LPT2 (/dev/lp1)", "choose \"Connect LPT2 to\"", "rinter"}},
        // An alias is named as the serial port it stands for (px9tester's
        // COM1-COM4); px9tester's own hint for it is SerialAliasHint's.
        MessageCase{"MissingAliasPortIsNamedAsTheWindowNamesIt", DeviceStep::Open, "com7", "/dev/ttyS2", ENOENT,
                    {"Could not open COM3 (com7 \u2192 /dev/ttyS2)"}},
        MessageCase{"NoUartBehindTheNode", DeviceStep::Open, "com2", "/dev/ttyS1", EIO,
                    {"no serial hardware behind /dev/ttyS1", "USB serial adapter",
                     "choose \"Connect COM2 to\"", "erial device"}},
        MessageCase{"LockedByAnother", DeviceStep::Lock, "com1", "/dev/ttyS0", EWOULDBLOCK,
                    {"Could not open COM1 (/dev/ttyS0)", "in use by another program"}},
        MessageCase{"BusyOnOpen", DeviceStep::Open, "com1", "/dev/ttyS0", EBUSY, {"in use by another program"}},
        MessageCase{"NotASerialPort", DeviceStep::Configure, "com1", "/tmp/file", ENOTTY,
                    {"Could not set up COM1", "not a serial port"}},
        MessageCase{"OutOfPaper", DeviceStep::Write, "lpt1:", "/dev/lp0", ENOSPC,
                    {"Could not write to LPT1 (/dev/lp0)", "out of paper"}},
        MessageCase{"GoneWhileWriting", DeviceStep::Write, "com1", "/dev/ttyUSB0", EIO,
                    {"Input/output error", "gone"}, {"no serial hardware"}},
        MessageCase{"NothingAttached", DeviceStep::Open, "lpt1:", "/dev/lp0", ENXIO, {"gone or nothing is attached"}},
        MessageCase{"Stalled", DeviceStep::Drain, "com1", "/dev/ttyS0", kStalledError,
                    {"Could not finish sending to COM1", "accepted no data for 10 seconds", "handshake"}},
        // A parallel port has no handshake to check.
        MessageCase{"ParallelStall", DeviceStep::Write, "lpt1:", "/dev/lp0", kStalledError,
                    {"Could not write to LPT1 (/dev/lp0)", "accepted no data for 10 seconds", "cable is in"},
                    {"handshake"}},
        // A printer on the network has no cable or handshake of the program's.
        MessageCase{"NetworkStall", DeviceStep::Drain, "lpt1:", "socket://192.0.2.7:9100", kStalledError,
                    {"Could not finish sending to LPT1 (socket://192.0.2.7:9100)", "took no data for 10 seconds",
                     "still on the network"},
                    {"cable", "handshake", "switched on"}},
        MessageCase{"NetworkReset", DeviceStep::Write, "com1", "socket://192.0.2.7:9100", ECONNRESET,
                    {"Connection reset by peer", "closed the connection before it had read the whole job"},
                    {"cable", "handshake", "switched on", "plugged in"}},
        MessageCase{"NetworkUnreachable", DeviceStep::Connect, "com1", "socket://192.0.2.7:9100", EHOSTUNREACH,
                    {"cannot reach that address"}, {"cable"}}),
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
    // The rows need to chown the node to other users, so they run only as root and are skipped
    // otherwise.
    if (!runsAsRoot())
        GTEST_SKIP() << "giving a stand-in device to root, dialout or lp needs root";
    ScratchConfigHome scratch;
    const std::string node = (scratch.path() / "node").string();
    { std::ofstream(node.c_str()); }
    // The hint depends on the owner, group and mode set here on the node, not on the device's name
    // alone.
    ASSERT_EQ(::chown(node.c_str(), c.owner, c.group), 0);
    ASSERT_EQ(::chmod(node.c_str(), c.mode), 0);
    const std::string text = describeDeviceFailure(DeviceStep::Open, deviceAt(c.deviceName, node), EACCES);
    EXPECT_THAT(text, HasSubstr("Permission denied"));
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    for (const std::string& wrong : c.absent)
        EXPECT_THAT(text, Not(HasSubstr(wrong)));
}

// A group with write permission gets the usermod hint for that group. When only the owner may
// write, or the group may only read as with 0640, no group is offered and the owner is named:
// root, or another user by name and uid.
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
    // mustNotSay defaults to empty, and each row adds words the text must avoid.
    std::vector<std::string> mustNotSay = {};
};

class FolderText : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderText, SaysWhyAndHowToMendIt)
{
    const FolderCase& c = GetParam();
    // com5 is named COM1 in the text, since com(n+4) is shown as COMn, and the entry path is
    // kFolder followed by "/com5".
    HostDevice device = deviceAt("com5", kFolder + "/com5");
    device.folderProblem = c.problem;
    const std::string text = describeFolderProblem(device);
    EXPECT_THAT(text, HasSubstr("Could not open COM1 (com5 \u2192 " + kFolder + "/com5)"));
    EXPECT_THAT(text, HasSubstr("device-name folder " + kFolder));
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(text, HasSubstr(mention));
    for (const std::string& wrong : c.mustNotSay)
        EXPECT_THAT(text, Not(HasSubstr(wrong)));
    // No folder problem is about the device's permission, so no folder text may mention dialout.
    EXPECT_THAT(text, Not(HasSubstr("dialout")));
}

using Kind = FolderProblem::Kind;
const std::string kBase = "/home/ann/.config";
const std::string kOurs = kBase + "/kestrova-px9";

// The rows pass a kind, the path at fault, an owner uid, a mode, an errno value and an environment
// variable name. Suggested commands wrap the path in single quotes, and a quote inside it becomes
// '\'' so that $, backquotes and double quotes stay literal.
INSTANTIATE_TEST_SUITE_P(
    Problems, FolderText,
    testing::Values(
        FolderCase{"NotOwned", {Kind::NotOwned, kFolder, kNobody, 0, 0, ""},
                   {"not trusted", "belongs to user nobody (uid 65534), not to you", "rm -r '" + kFolder + "'"}},
        FolderCase{"WritableByOthers", {Kind::WritableByOthers, kOurs, 1000, 02777, 0, ""},
                   {"not trusted", "group or others may write into " + kOurs + " (mode 2777)",
                    "chmod go-w '" + kOurs + "'"}},
        FolderCase{"ForeignLink", {Kind::ForeignLink, kOurs, kNobody, 0, 0, ""},
                   {"not trusted", "reached through the symbolic link " + kOurs, "user nobody",
                    "rm '" + kOurs + "'"}},
        FolderCase{"NotAFolder", {Kind::NotAFolder, kOurs, 1000, 0, 0, ""},
                   {kOurs + " is not a folder", "mv '" + kOurs + "'"}},
        FolderCase{"BaseIsAFile", {Kind::BaseNotAFolder, kBase, 0, 0, 0, "XDG_CONFIG_HOME"},
                   {"XDG_CONFIG_HOME names " + kBase + ", which is not a folder",
                    "set XDG_CONFIG_HOME to a folder of yours"}},
        FolderCase{"BaseHasNoParent", {Kind::BaseParentMissing, kBase, 0, 0, 0, "XDG_CONFIG_HOME"},
                   {"XDG_CONFIG_HOME names " + kBase + ", which has no parent folder /home/ann"}},
        // No chmod for a folder that is not there or not the user's: it could not help.
        FolderCase{"DeniedWhereNoFolderIs", {Kind::Inaccessible, kFolder, 0, 0, EACCES, ""},
                   {"cannot be used", "Permission denied", "Ask its owner or root",
                    "start the program with XDG_CONFIG_HOME set to a folder of yours"},
                   {"chmod"}},
        FolderCase{"CannotBeMade", {Kind::CannotCreate, "/proc/kestrova-px9", 0, 0, ENOENT, "XDG_CONFIG_HOME"},
                   {"cannot be made", "/proc/kestrova-px9 could not be created: No such file or directory",
                    "XDG_CONFIG_HOME set to a folder of yours"},
                   {"chmod"}},
        FolderCase{"AnotherUsersFolderOnTheWay", {Kind::OnTheWayNotOwned, "/srv/shared", kNobody, 0, 0, ""},
                   {"not trusted", "the folder /srv/shared on the way to it belongs to user nobody (uid 65534)",
                    "no port is opened"},
                   {"chmod", "rm "}},
        FolderCase{"SharedFolderOnTheWay", {Kind::OnTheWayWritable, "/srv/shared", kNobody, 0777, 0, ""},
                   {"not trusted", "may write into /srv/shared (mode 0777), a folder on the way",
                    "belongs to user nobody (uid 65534)", "(chmod go-w '/srv/shared')", "chmod +t"}},
        // The suggested commands stay whole when pasted into a shell.
        FolderCase{"ShellQuoting", {Kind::WritableByOthers, "/home/ann/$x \"it's\"`id`", 1000, 0777, 0, ""},
                   {"chmod go-w '/home/ann/$x \"it'\\''s\"`id`'"}}),
    px9test::rowName);

} // namespace
