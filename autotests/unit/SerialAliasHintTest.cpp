// px9tester's hint for a serial port it cannot reach through its aliases
// COM5-COM8, in place of the ports' hint of how to connect a name.
#include "AliasHolder.h"
#include "DeviceError.h"
#include "FailureOf.h"
#include "SerialAliasHint.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

using px9test::PrintTo;

const std::string kFolder = "/home/ann/.config/kestrova-px9/dosdevices";

struct HintCase {
    std::string name;
    std::string deviceName;
    std::string hostPath;
    DeviceStep step;
    int error;
    std::vector<std::string> mentions;
    std::vector<std::string> absent = {};
};

class SerialAliasHint : public testing::TestWithParam<HintCase> {};

TEST_P(SerialAliasHint, ReplacesOnlyTheHintOfAMissingAliasPort)
{
    const HintCase& c = GetParam();
    const HostDevice device{c.deviceName, c.hostPath, PortKind::Serial, kFolder, std::nullopt};
    const Failure original = caughtFailure([&] { throwDeviceFailure(c.step, device, c.error); });
    const Failure hinted = aliasHinted(original, c.deviceName);
    EXPECT_EQ(hinted.kind(), original.kind());
    EXPECT_EQ(hinted.systemError(), original.systemError());
    for (const std::string& mention : c.mentions)
        EXPECT_THAT(hinted.what(), HasSubstr(mention));
    for (const std::string& wrong : c.absent)
        EXPECT_THAT(hinted.what(), Not(HasSubstr(wrong)));
}

// px9tester resets its aliases at every print test, so linking them
// elsewhere would never work.
INSTANTIATE_TEST_SUITE_P(
    Failures, SerialAliasHint,
    testing::Values(
        HintCase{"MissingAliasPort", "com7", "/dev/ttyS2", DeviceStep::Open, ENOENT,
                 {"Could not open COM3 (com7 \u2192 /dev/ttyS2): No such file or directory.",
                  "no serial port /dev/ttyS2 on this machine (COM3 in this program)", "first four serial ports",
                  "use \"Kestrova PX9 Printer Tester\" (px9tester9x)"},
                 {"Connect", kFolder}},
        HintCase{"NoUartBehindTheAliasNode", "com6", "/dev/ttyS1", DeviceStep::Open, EIO,
                 {"no serial port /dev/ttyS1", "first four serial ports"}, {"Connect"}},
        HintCase{"AliasInUseKeepsItsText", "com5", "/dev/ttyS0", DeviceStep::Lock, EWOULDBLOCK,
                 {"in use by another program"}, {"first four serial ports"}},
        HintCase{"OwnNameKeepsTheConnectHint", "com2", "/dev/ttyS1", DeviceStep::Open, ENOENT,
                 {"choose \"Connect COM2 to\""}, {"first four serial ports"}}),
    px9test::rowName);

// Where another device holds an alias's name (on Windows, a USB adapter
// numbered COM7), px9tester's test names that device, what the alias should
// lead to and how to free the name, before anything is opened.
TEST(AliasTaken, NamesTheHolderAndHowToFreeTheName)
{
    const Failure failure = aliasTakenFailure("com7", "\\Device\\VCP0", "USB Serial Port (COM7)");
    EXPECT_EQ(failure.kind(), FailureKind::InUse);
    EXPECT_THAT(failure.what(), HasSubstr("Could not open COM3 (COM7 \u2192 \\Device\\VCP0): COM7 already leads to "
                                          "\\Device\\VCP0 (USB Serial Port (COM7)), a port of this computer, not to "
                                          "\\Device\\Serial2."));
    EXPECT_THAT(failure.what(), HasSubstr("To free COM7, give that port another number in Device Manager"));
}

} // namespace
