// Printers on the network: a name whose link reads socket://HOST:PORT sends
// each test's bytes over one TCP connection, for serial and parallel names
// alike, and every way of not reaching the printer says what to check.
#include "CashDrawerTest.h"
#include "DeviceChannel.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "LoopbackPrinter.h"
#include "NetworkPrinter.h"
#include "PrinterStreams.h"
#include "PrintTest.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

using px9test::PrintTo;

struct NameCase {
    std::string name;
    std::string entry;   // the device-name entry linked to the printer
    bool serialWindow;   // the window in the serial state (COM1) or parallel (LPT1)
    int serialOffset;
};

class NetworkPrinterTest : public testing::TestWithParam<NameCase> {
protected:
    WindowModel window(const std::string& count = "1")
    {
        WindowModel model;
        if (GetParam().serialWindow) {
            model.clickOption1();
            model.clickHand();  // no line settings reach a socket, the handshake included
        } else {
            model.clickOption2();
        }
        model.editText(model.Turn, count);
        return model;
    }

    PrinterPorts ports() const { return PrinterPorts{DeviceFolder::forCurrentUser(), GetParam().serialOffset, 2s}; }

    ScratchConfigHome scratch;
    LoopbackPrinter printer;
};

TEST_P(NetworkPrinterTest, TheDrawerTestSendsItsStreamOverOneConnection)
{
    scratch.link(GetParam().entry, printer.address());
    runCashDrawerTest(requestFrom(window(), GetParam().serialOffset), ports());
    EXPECT_EQ(printer.received(), drawerStream());
}

// px9tester points com5 back at /dev/ttyS0 at every print test, so only
// px9tester9x's names can lead a print test to the network.
class NetworkPrintTest : public NetworkPrinterTest {};

TEST_P(NetworkPrintTest, SendsItsStreamWithoutLineSettings)
{
    scratch.link(GetParam().entry, printer.address());
    MSComm control(DeviceFolder::forCurrentUser(), 2s);
    runPrintTest(requestFrom(window("3"), GetParam().serialOffset), ports(), control);
    EXPECT_EQ(printer.received(), printStream("Welcome for you to use our products", 3));
}

const NameCase kCom1{"Com1", "com1", true, 0};
const NameCase kCom5{"Com5", "com5", true, 4};
const NameCase kLpt1{"Lpt1", "lpt1", false, 0};
INSTANTIATE_TEST_SUITE_P(Names, NetworkPrinterTest, testing::Values(kCom1, kCom5, kLpt1), px9test::rowName);
INSTANTIATE_TEST_SUITE_P(Names, NetworkPrintTest, testing::Values(kCom1, kLpt1), px9test::rowName);

TEST(NetworkAddress, TakesHostAndPortOnly)
{
    const auto v4 = parseNetworkAddress("socket://192.168.1.50:9100");
    ASSERT_TRUE(v4);
    EXPECT_EQ(v4->host, "192.168.1.50");
    EXPECT_EQ(v4->port, "9100");
    const auto v6 = parseNetworkAddress("socket://[::1]:9100/");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "::1");
    for (const char* wrong : {"socket://printer", "socket://:9100", "socket://printer:0", "socket://printer:65536",
                              "socket://printer:91a0", "/dev/usb/lp0", "socket://a b:9100"})
        EXPECT_FALSE(parseNetworkAddress(wrong)) << wrong;
}

struct UnreachableCase {
    std::string name;
    std::function<std::string()> address;  // made when the test runs
    FailureKind kind;
    std::vector<std::string> mentions;
};

class UnreachablePrinter : public testing::TestWithParam<UnreachableCase> {};

TEST_P(UnreachablePrinter, FailsBeforeAnyByteWithWhatToCheck)
{
    ScratchConfigHome scratch;
    const std::string address = GetParam().address();
    scratch.link("lpt2", address);
    const auto start = std::chrono::steady_clock::now();
    const Failure failure =
        caughtFailure([&] { DeviceChannel::open(DeviceFolder::forCurrentUser(), "lpt2:", 300ms); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(failure.kind(), GetParam().kind);
    const std::string text = failure.what();
    EXPECT_THAT(text, HasSubstr("lpt2 (" + address + ")"));
    for (const std::string& mention : GetParam().mentions)
        EXPECT_THAT(text, HasSubstr(mention));
}

std::string silentPrinter()
{
    static LoopbackPrinter printer;  // never takes a connection
    printer.stopAnswering();
    return printer.address();
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UnreachablePrinter,
    testing::Values(
        UnreachableCase{"Refused", [] { return "socket://127.0.0.1:" + std::to_string(closedLoopbackPort()); },
                        FailureKind::NetworkUnreachable, {"Could not connect to lpt2", "Connection refused", "9100"}},
        UnreachableCase{"UnknownHost", [] { return std::string("socket://no-such-printer.invalid:9100"); },
                        FailureKind::NetworkUnreachable, {"Could not connect to lpt2", "\"no-such-printer.invalid\" is not known", "IP address"}},
        UnreachableCase{"NoAnswer", silentPrinter, FailureKind::NetworkUnreachable, {"Could not connect to lpt2", "did not answer within 0.3 seconds"}},
        UnreachableCase{"NotAnAddress", [] { return std::string("socket://printer"); },
                        FailureKind::Other, {"Could not open lpt2", "not of the form socket://HOST:PORT"}}),
    px9test::rowName);

} // namespace
