// What the operator reads when a Windows port fails: the step, the port as
// the window names it (and the alias px9tester went through), what the name
// reaches, the system's reason with its code, a hint where one helps; and
// the kind of failure the rest of the program sees.
#include "FailureOf.h"
#include "OperatorLanguage.h"
#include "DeviceError.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using px9test::PrintTo;

struct ErrorRow {
    std::string name;
    DeviceStep step;
    std::string deviceName;
    std::string hostPath;
    DWORD error;
    FailureKind kind;
    std::vector<std::string> saysAll;  // parts the text must hold
};

class PortErrorText : public testing::TestWithParam<ErrorRow> {};

TEST_P(PortErrorText, NamesStepPortReasonAndHint)
{
    const ErrorRow& row = GetParam();
    const Failure failure = portFailure(row.step, {row.deviceName, row.hostPath}, row.error, 10s);
    EXPECT_EQ(failure.kind(), row.kind);
    const std::string text = failure.what();
    for (const std::string& part : row.saysAll)
        EXPECT_NE(text.find(part), std::string::npos) << "\"" << part << "\" not in: " << text;
}

const std::string kInUse = "The port is in use by another program.";

INSTANTIATE_TEST_SUITE_P(
    Errors, PortErrorText,
    testing::Values(
        // Windows answers "access denied" to a second program opening a COM port.
        ErrorRow{"ComAccessDeniedIsInUse", DeviceStep::Open, "com2", "\\Device\\Serial1", ERROR_ACCESS_DENIED,
                 FailureKind::InUse, {"Could not open COM2 (\\Device\\Serial1): " + kInUse}},
        ErrorRow{"SharingViolationIsInUse", DeviceStep::Open, "lpt1:", "\\Device\\Parallel0", ERROR_SHARING_VIOLATION,
                 FailureKind::InUse, {"Could not open LPT1 (\\Device\\Parallel0): " + kInUse}},
        ErrorRow{"PrinterPortAccessDeniedIsPermission", DeviceStep::Open, "lpt2:", "\\Device\\Parallel1",
                 ERROR_ACCESS_DENIED, FailureKind::Permission, {"Could not open LPT2 (\\Device\\Parallel1): ", "(error 5)."}},
        // The prefix of the tests has COM1-COM4 (scripts/wine-prefix.sh).
        ErrorRow{"MissingComListsThePortsThereAre", DeviceStep::Open, "com9", "\\\\.\\COM9", ERROR_FILE_NOT_FOUND,
                 FailureKind::NotFound,
                 {"Could not open COM9 (\\\\.\\COM9): ", "(error 2).",
                  "This computer has no COM9; it has COM1, COM2, COM3, COM4. Device Manager can give"}},
        // A name Windows lists but cannot open: the device went away.
        ErrorRow{"ListedButMissingIsGone", DeviceStep::Open, "com1", "\\Device\\Serial0", ERROR_FILE_NOT_FOUND,
                 FailureKind::NotFound, {"plugged in"}},
        ErrorRow{"MissingAliasNamesBothNames", DeviceStep::Open, "com6", "\\Device\\Serial1",
                 ERROR_FILE_NOT_FOUND, FailureKind::NotFound,
                 {"Could not open COM2 (COM6 \u2192 \\Device\\Serial1): "}},
        ErrorRow{"NoProgressIsStalled", DeviceStep::Write, "com1", "\\Device\\Serial0", kStalledError,
                 FailureKind::Stalled, {"Could not write to COM1 (\\Device\\Serial0): ",
                                        "The printer accepted no data for 10 seconds."}},
        ErrorRow{"ParallelStallHasNoHandshake", DeviceStep::Write, "lpt1:", "\\Device\\Parallel0", kStalledError,
                 FailureKind::Stalled, {"The printer accepted no data for 10 seconds. Check that it is switched on, "
                                        "has paper and that the cable is in."}},
        ErrorRow{"UnpluggedIsGone", DeviceStep::Write, "com3", "\\Device\\Serial2", ERROR_DEVICE_NOT_CONNECTED,
                 FailureKind::DeviceGone, {"Could not write to COM3 (\\Device\\Serial2): ", "plugged in"}},
        ErrorRow{"OutOfPaper", DeviceStep::Write, "lpt1:", "\\Device\\Parallel0", ERROR_OUT_OF_PAPER,
                 FailureKind::OutOfPaper, {"out of paper"}},
        ErrorRow{"DrainNamesItsStep", DeviceStep::Drain, "com1", "\\Device\\Serial0", ERROR_GEN_FAILURE,
                 FailureKind::DeviceGone, {"Could not finish sending to COM1 (\\Device\\Serial0): "}},
        // A network printer gets the same kinds and hints as on Linux.
        ErrorRow{"NetworkRefused", DeviceStep::Connect, "lpt2:", "socket://192.0.2.7:9100", WSAECONNREFUSED,
                 FailureKind::NetworkUnreachable,
                 {"Could not connect to LPT2 (socket://192.0.2.7:9100): ", "(error 10061).",
                  "Nothing takes print jobs at that address and port"}},
        ErrorRow{"NetworkUnreachable", DeviceStep::Connect, "lpt2:", "socket://192.0.2.7:9100", WSAENETUNREACH,
                 FailureKind::NetworkUnreachable, {"cannot reach that address"}},
        ErrorRow{"NetworkReset", DeviceStep::Write, "lpt2:", "socket://192.0.2.7:9100", WSAECONNRESET,
                 FailureKind::DeviceGone, {"closed the connection before it had read the whole job"}},
        ErrorRow{"NetworkStall", DeviceStep::Drain, "lpt2:", "socket://192.0.2.7:9100", WSAETIMEDOUT,
                 FailureKind::Stalled, {"took no data for 10 seconds", "still on the network"}}),
    px9test::rowName);

// Chinese writes a list with the enumeration comma.
TEST(PortErrorInChinese, ListsThePortsThereAreWithTheEnumerationComma)
{
    const win32::OperatorLanguage chinese(win32::kChinesePrc);
    const std::string text = portFailure(DeviceStep::Open, {"com9", "\\\\.\\COM9"}, ERROR_FILE_NOT_FOUND, 10s).what();
    EXPECT_NE(text.find("COM1、COM2、COM3、COM4"), std::string::npos) << text;
}

// The system's own text, without its full stop, and the code.
TEST(SystemReason, FormatMessageTextAndCode)
{
    const std::string reason = systemReason(ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(reason.ends_with(" (error 2)")) << reason;
    EXPECT_GT(reason.size(), std::string(" (error 2)").size()) << reason;
    EXPECT_EQ(reason.find(". ("), std::string::npos) << reason;
}

} // namespace
