// Printers on the network: a name whose link reads socket://HOST:PORT sends
// each test's bytes over one TCP connection, for serial and parallel names
// alike, and every way of not reaching the printer says what to check.
#include "DrawerKick.h"
#include "DeviceChannel.h"
#include "DeviceFile.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "LoopbackPrinter.h"
#include "NetworkPrinter.h"
#include "OtherUser.h"
#include "PrinterStreams.h"
#include "PrintJob.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <sched.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>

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

// Only bytes the printer read count: a printer that takes the connection and
// closes it unread, or never closes it after the job, is no success, for the
// print test and the drawer test alike, in every run.
TEST(NetworkPrinter, AJobThePrinterDidNotReadIsAFailure)
{
    std::signal(SIGPIPE, SIG_IGN);  // as the program does: a reader gone is a write error
    const struct {
        LoopbackPrinter::Reading reading;
        FailureKind kind;
        std::string mention;
    } printers[] = {{LoopbackPrinter::Reading::Nothing, FailureKind::DeviceGone, "LPT1 (socket://127.0.0.1:"},
                    {LoopbackPrinter::Reading::NeverCloses, FailureKind::Stalled, "0.5 seconds"}};
    for (const auto& each : printers) {
        for (int run = 0; run < (each.reading == LoopbackPrinter::Reading::Nothing ? 5 : 1); ++run) {
            ScratchConfigHome scratch;
            LoopbackPrinter printer(each.reading);
            scratch.link("lpt1", printer.address());
            const PrinterPorts ports{DeviceFolder::forCurrentUser(), 0, 500ms};
            WindowModel model;
            model.clickOption2();
            const Failure drawer = caughtFailure([&] { runCashDrawerTest(requestFrom(model, 0), ports); });
            EXPECT_EQ(drawer.kind(), each.kind) << run;
            EXPECT_THAT(drawer.what(), HasSubstr(each.mention)) << run;
            MSComm control(DeviceFolder::forCurrentUser(), 500ms);
            const Failure print = caughtFailure([&] { runPrintTest(requestFrom(model, 0), ports, control); });
            EXPECT_EQ(print.kind(), each.kind) << run;
            EXPECT_THAT(print.what(), HasSubstr(each.mention)) << run;
        }
    }
}

// How many bytes a printer with this receive buffer takes in before it
// reads any: what a sender sees acknowledged while nothing is read.
int bytesTakenUnread(int receiveBuffer)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(listener, 1);
    const int sender = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ::connect(sender, reinterpret_cast<sockaddr*>(&address), sizeof address);
    const int printer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const std::string bytes(1 << 16, 'x');
    const ssize_t sent = ::send(sender, bytes.data(), bytes.size(), MSG_DONTWAIT);
    std::this_thread::sleep_for(100ms);
    int unacknowledged = 0;
    ::ioctl(sender, SIOCOUTQ, &unacknowledged);
    for (const int fd : {sender, printer, listener})
        ::close(fd);
    return int(sent) - unacknowledged;
}

// A printer that reads slowly but steadily is still taking the job, even
// after the last byte has reached it: a job that fills its receive buffer
// and takes it half again the stall limit to read goes through, since the
// room it makes (its window opening, the end of the job acknowledged) is
// progress. Only no progress at all for the stall limit is a stall.
TEST(NetworkPrinter, APrinterStillTakingBytesIsNeverStalled)
{
    constexpr auto kStallLimit = 300ms;
    constexpr auto kPause = 10ms;
    const int buffered = bytesTakenUnread(2048);
    ASSERT_GT(buffered, 0);
    // The whole buffer read in 1.5 stall limits, in bites with pauses.
    const int bite = std::max(1, int(buffered * kPause / (kStallLimit * 3 / 2)));
    ScratchConfigHome scratch;
    LoopbackPrinter printer(LoopbackPrinter::SlowReading{bite, kPause, 2048});
    scratch.link("lpt1", printer.address());
    std::string job;
    for (int line = 0; int(job.size()) < buffered; ++line)
        job += "line " + std::to_string(line) + "\n";
    job.resize(std::size_t(buffered));
    const auto start = std::chrono::steady_clock::now();
    DeviceChannel channel = DeviceChannel::open(DeviceFolder::forCurrentUser(), "lpt1:", kStallLimit);
    channel.write(job);
    channel.close();
    EXPECT_GT(std::chrono::steady_clock::now() - start, kStallLimit) << "the printer read faster than meant";
    EXPECT_EQ(printer.received(), job);
}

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
    EXPECT_THAT(text, HasSubstr("LPT2 (" + address + ")"));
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
                        FailureKind::NetworkUnreachable, {"Could not connect to LPT2", "Connection refused", "9100"}},
        UnreachableCase{"UnknownHost", [] { return std::string("socket://no-such-printer.invalid:9100"); },
                        FailureKind::NetworkUnreachable, {"Could not connect to LPT2", "\"no-such-printer.invalid\" is not known", "IP address"}},
        UnreachableCase{"NoAnswer", silentPrinter, FailureKind::NetworkUnreachable, {"Could not connect to LPT2", "did not answer within 0.3 seconds"}},
        UnreachableCase{"NotAnAddress", [] { return std::string("socket://printer"); },
                        FailureKind::Other, {"Could not open LPT2", "not of the form socket://HOST:PORT"}}),
    px9test::rowName);

// Looks a name up and tries its addresses with /etc/hosts, /etc/resolv.conf
// and /etc/nsswitch.conf of the test's own, bound over the machine's in a
// private mount namespace of a child process; returns the failure text and
// how long opening took.
std::pair<std::string, std::chrono::milliseconds> openWithNetworkFiles(const std::string& hosts,
                                                                        const std::string& resolvConf,
                                                                        const std::string& printerLink)
{
    ScratchConfigHome scratch;
    scratch.link("lpt1", printerLink);
    const std::pair<std::string, std::string> files[] = {
        {"hosts", hosts}, {"resolv.conf", resolvConf}, {"nsswitch.conf", "hosts: files dns\n"}};
    for (const auto& [name, text] : files)
        std::ofstream(scratch.path() / name) << text;
    const auto report = runInChild(
        [&] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return false;
            for (const auto& [name, text] : files)
                if (::mount((scratch.path() / name).c_str(), ("/etc/" + name).c_str(), nullptr, MS_BIND, nullptr) != 0)
                    return false;
            return true;
        },
        [] {
            const auto start = std::chrono::steady_clock::now();
            const std::string text =
                failureOf([] { DeviceChannel::open(DeviceFolder::forCurrentUser(), "lpt1:", 600ms); });
            const auto took = std::chrono::steady_clock::now() - start;
            return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + "\n" + text;
        });
    if (!report || report->find('\n') == std::string::npos)
        return {"child could not bind the network files", {}};
    const auto newline = report->find('\n');
    return {report->substr(newline + 1), std::chrono::milliseconds(std::stol(report->substr(0, newline)))};
}

// One bound covers looking the name up and trying every address it has,
// and the text states that bound.
TEST(NetworkPrinter, NameLookupAndEveryAddressShareOneBound)
{
    if (!runsAsRoot())
        GTEST_SKIP() << "binding files over /etc in a private mount namespace needs root";
    // Three addresses of one name, none of which answers.
    LoopbackPrinter first(LoopbackPrinter::Reading::Everything);
    first.stopAnswering();
    std::vector<std::unique_ptr<LoopbackPrinter>> silent;
    for (const char* ip : {"127.0.0.2", "127.0.0.3"}) {
        silent.push_back(std::make_unique<LoopbackPrinter>(LoopbackPrinter::Reading::Everything, ip, first.port()));
        silent.back()->stopAnswering();
    }
    // A name server that never answers, asked for the name in two search domains.
    const int nameServer = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in server {};
    server.sin_family = AF_INET;
    server.sin_port = htons(53);
    ::inet_pton(AF_INET, "127.0.0.4", &server.sin_addr);
    ASSERT_EQ(::bind(nameServer, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
    const std::string port = std::to_string(first.port());
    const struct {
        std::string name;
        std::string hosts, resolvConf, link;
    } cases[] = {
        {"ThreeSilentAddresses", "127.0.0.1 shop-printer\n127.0.0.2 shop-printer\n127.0.0.3 shop-printer\n",
         "nameserver 127.0.0.4\n", "socket://shop-printer:" + port},
        {"SilentNameServer", "", "nameserver 127.0.0.4\nsearch a.example b.example\noptions timeout:5 attempts:2\n",
         "socket://shop-printer:" + port},
    };
    for (const auto& c : cases) {
        const auto [text, took] = openWithNetworkFiles(c.hosts, c.resolvConf, c.link);
        EXPECT_THAT(text, HasSubstr("did not answer within 0.6 seconds")) << c.name;
        EXPECT_LT(took, 1200ms) << c.name;
    }
    ::close(nameServer);
}

} // namespace

namespace {

// A printer whose system takes the connection and answers every probe of
// its closed window, but that reads nothing: it is given the patient bound
// (six stall limits), no more, and no less than it.
TEST(NetworkPrinter, APrinterThatAnswersButTakesNothingFailsWithinThePatientBound)
{
    std::signal(SIGPIPE, SIG_IGN);
    constexpr auto kStallLimit = 300ms;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    ASSERT_EQ(::listen(listener, 1), 0);
    ScratchConfigHome scratch;
    scratch.link("lpt1", "socket://127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    DeviceChannel channel = DeviceChannel::open(DeviceFolder::forCurrentUser(), "lpt1:", kStallLimit);
    const int printer = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    const auto start = std::chrono::steady_clock::now();
    const Failure failure = caughtFailure([&] {
        channel.write(std::string(8 << 20, 'x'));
        channel.close();
    });
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(failure.kind(), FailureKind::Stalled);
    EXPECT_GE(took, kStallLimit * kClosedWindowPatience - 100ms) << "patience while the printer answers";
    EXPECT_LE(took, kStallLimit * kClosedWindowPatience + 1500ms);
    ::close(printer);
    ::close(listener);
}

} // namespace
