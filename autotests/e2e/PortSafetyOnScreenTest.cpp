// A port is the program's alone, as the operator meets it: a device-name
// folder that someone else could write reaches no device at all, and a
// program ended by a signal in the middle of a print leaves its port free
// for the next run.
#include "TestRows.h"
#include "TesterSession.h"

#include <csignal>
#include <fstream>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using px9test::PrintTo;

class PortSafetyOnScreenTest : public DesktopTest {};

// COM1's default would be /dev/ttyS0, so a stand-in is there to see any
// byte that reached it.
TEST_F(PortSafetyOnScreenTest, AnUntrustedFolderStopsTheTestBeforeAnyByte)
{
    if (const auto reason = standInUnavailable(px9testerBuild()))
        GTEST_SKIP() << *reason;
    PseudoTerminal ttyS0;
    const fs::path victim = scratch_.path() / "victims-file";
    std::ofstream(victim) << "precious";
    scratch_.link("com1", victim);
    ::chmod(scratch_.deviceFolder().c_str(), 0777);

    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(), DeviceStandIns{{"ttyS0", ttyS0.slavePath()}});
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.click("Command1");
    const auto box = tester.waitForMessageBox("px9tester9x");
    ASSERT_TRUE(box) << tester.errorOutput();
    tester.dismissMessageBox(*box);
    EXPECT_TRUE(tester.exitsWith(1));

    const std::string failure = tester.errorOutput();
    for (const std::string& part : {scratch_.deviceFolder().string() + " is not trusted", std::string("(mode 0777)"),
                                    "chmod go-w '" + scratch_.deviceFolder().string() + "'"})
        EXPECT_NE(failure.find(part), std::string::npos) << "\"" << part << "\" not in: " << failure;
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    EXPECT_EQ(hexBytes(ttyS0.readAvailable(50ms)), "");
}

struct SignalRow {
    std::string name;
    int number;
};

class SignalOnScreenTest : public DesktopTest, public ::testing::WithParamInterface<SignalRow> {};

TEST_P(SignalOnScreenTest, EndsAtOnceAndTheNextRunGetsThePort)
{
    PseudoTerminal com1;  // read only until the print has begun: the program then waits on it
    scratch_.link("com1", com1.slavePath());
    {
        TesterSession printing(desktop(), px9tester9xBuild(), scratch_.path());
        ASSERT_TRUE(printing.showsWindow());
        printing.click("Option1");
        printing.typeInto("Turn", "30000");
        printing.click("Command3");
        ASSERT_EQ(com1.readExactly(1000).size(), 1000u) << printing.errorOutput();
        printing.signal(GetParam().number);
        EXPECT_TRUE(printing.endsBySignal(GetParam().number, 5s));
    }
    com1.readAvailable();  // the rest of the interrupted print
    int exclusive = -1;
    ASSERT_EQ(::ioctl(com1.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "the port was left in exclusive mode";

    TesterSession next(desktop(), px9tester9xBuild(), scratch_.path());
    ASSERT_TRUE(next.showsWindow());
    next.click("Option1");
    next.click("Command1");
    EXPECT_EQ(hexBytes(receiveStream(com1, drawerStream().size())), hexBytes(drawerStream())) << next.errorOutput();
    next.click("Command5");
    EXPECT_TRUE(next.exitsWith(0));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalOnScreenTest,
                         ::testing::Values(SignalRow{"Term", SIGTERM}, SignalRow{"Interrupt", SIGINT},
                                           SignalRow{"HangUp", SIGHUP}),
                         px9test::rowName);

} // namespace
