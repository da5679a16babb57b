// One failure text on both platforms: every kind of failure, for a serial, a
// parallel, an aliased and a network port, composed from a Linux record and
// from a Windows record (their own paths, alias spelling and reason texts),
// reads the same once those are set aside.
#include "DeviceFailure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace {

using namespace std::chrono_literals;

// A port as each platform reports it.
struct PlatformPort {
    FailedPort port;
    std::string aliasSpelling;
    std::string reason;  // the system's reason for the record
};

struct PortRow {
    std::string name;
    std::string windowName;  // as the failure text must name it
    PlatformPort onLinux;
    PlatformPort onWindows;
};

const std::vector<PortRow> kPorts = {
    {"Serial", "COM2", {{"com2", "/dev/ttyS1", PortKind::Serial}, "com2", "No such file or directory"},
     {{"com2", "\\Device\\Serial1", PortKind::Serial}, "COM2", "The system cannot find the file specified (error 2)"}},
    {"Parallel", "LPT2", {{"lpt2:", "/dev/usb/lp1", PortKind::Parallel}, "lpt2", "Input/output error"},
     {{"lpt2:", "\\Device\\Parallel1", PortKind::Parallel}, "LPT2", "The device is not ready (error 21)"}},
    {"Aliased", "COM2", {{"com6", "/dev/ttyS1", PortKind::Serial}, "com6", "No such file or directory"},
     {{"com6", "\\Device\\Serial1", PortKind::Serial}, "COM6", "The system cannot find the file specified (error 2)"}},
    {"Network", "LPT1", {{"lpt1:", "socket://192.168.1.50:9100", PortKind::Parallel, true}, "lpt1", "Connection refused"},
     {{"lpt1:", "socket://192.168.1.50:9100", PortKind::Parallel, true}, "LPT1",
      "No connection could be made because the target machine actively refused it (error 10061)"}},
};

// Every kind there is: Other closes the list.
std::vector<FailureKind> allKinds()
{
    std::vector<FailureKind> kinds;
    for (int kind = 0; kind <= int(FailureKind::Other); ++kind)
        kinds.push_back(FailureKind(kind));
    return kinds;
}

DeviceStep stepOf(FailureKind kind, const FailedPort& port)
{
    if (port.network && (kind == FailureKind::NetworkUnreachable || kind == FailureKind::Stalled))
        return DeviceStep::Connect;
    return kind == FailureKind::Stalled ? DeviceStep::Write : DeviceStep::Open;
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    for (auto at = text.find(what); !what.empty() && at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// The text with what differs between the platforms set aside.
std::string shapeOf(const FailureText& text, const PlatformPort& platform)
{
    std::string whole = replaced(text.whole(), platform.reason, "<reason>");
    whole = replaced(whole, platform.port.hostPath, "<path>");
    return replaced(whole, platform.aliasSpelling + " \u2192", "<alias> \u2192");
}

FailureText composed(FailureKind kind, const PlatformPort& platform)
{
    const DeviceStep step = stepOf(kind, platform.port);
    const DeviceFailure failure{step, kind, kind == FailureKind::Stalled, 2, platform.reason, "What to do."};
    return composeFailureText(failure, platform.port, platform.aliasSpelling, 10s);
}

class FailureShape : public testing::TestWithParam<PortRow> {};

TEST_P(FailureShape, EveryKindReadsTheSameOnBothPlatforms)
{
    const PortRow& row = GetParam();
    for (const FailureKind kind : allKinds()) {
        SCOPED_TRACE(int(kind));
        const FailureText onLinux = composed(kind, row.onLinux);
        const FailureText onWindows = composed(kind, row.onWindows);
        EXPECT_EQ(shapeOf(onLinux, row.onLinux), shapeOf(onWindows, row.onWindows));

        // The port as the window names it, then where it leads.
        const std::string named = row.name == "Aliased" ? row.windowName + " (" + row.onLinux.aliasSpelling + " \u2192 "
                                                        : row.windowName + " (";
        EXPECT_THAT(onLinux.headline, HasSubstr(named + row.onLinux.port.hostPath + "): "));
        // In use and stalled have their own sentence, with nothing for a
        // hint to replace; every other kind gives the system's reason, then
        // the hint on a line of its own.
        if (kind == FailureKind::InUse || kind == FailureKind::Stalled) {
            EXPECT_THAT(onLinux.whole(), Not(HasSubstr(row.onLinux.reason)));
            EXPECT_TRUE(onLinux.hint.empty());
        } else {
            EXPECT_EQ(onLinux.reason, row.onLinux.reason + ".");
            EXPECT_EQ(onLinux.whole(), onLinux.headline + onLinux.reason + "\nWhat to do.");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, FailureShape, testing::ValuesIn(kPorts),
                         [](const testing::TestParamInfo<PortRow>& info) { return info.param.name; });

// A caller with a better hint (px9tester's, for its aliases) replaces only
// the hint; the failed step and the reason stay as the ports gave them.
TEST(FailureHint, ReplacingTheHintKeepsHeadlineReasonKindAndCode)
{
    const PortRow& aliased = kPorts[2];
    const DeviceFailure record{DeviceStep::Open, FailureKind::NotFound, false, 2, aliased.onLinux.reason,
                               "First line.\nSecond line."};
    const Failure failure(record.kind, composeFailureText(record, aliased.onLinux.port, "com6", 10s),
                          std::error_code(2, std::generic_category()));
    const Failure hinted = failure.withHint("Use px9tester9x.");
    EXPECT_EQ(hinted.kind(), FailureKind::NotFound);
    EXPECT_EQ(hinted.systemError(), failure.systemError());
    EXPECT_EQ(std::string(hinted.what()),
              "Could not open COM2 (com6 \u2192 /dev/ttyS1): No such file or directory.\nUse px9tester9x.");
}

} // namespace
