// Ending the program by a signal in the middle of a print: the port it held
// is handed back, so that the next test on it works at once.
#include "DrawerKick.h"
#include "DeviceFolder.h"
#include "HeldPorts.h"
#include "PrinterStreams.h"
#include "PrintJob.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

using px9test::PrintTo;

struct SignalCase {
    std::string name;
    int signal;
    bool parallel;  // print through the plain device channel (LPT1) instead of a serial link
};

class PortReleaseOnSignal : public testing::TestWithParam<SignalCase> {
protected:
    // The window as the operator leaves it before pressing a test button.
    WindowModel windowOn(bool parallel, const std::string& count)
    {
        WindowModel window;
        if (parallel) {
            window.clickOption2();
        } else {
            window.clickOption1();
            window.editText(window.Port, "COM1");
        }
        window.editText(window.Turn, count);
        return window;
    }

    PrinterPorts ports() const { return PrinterPorts{DeviceFolder::forCurrentUser(), 0, 20s}; }

    ScratchConfigHome scratch;
    PseudoTerminal port;  // its reader stops mid-print, so the writer waits
};

TEST_P(PortReleaseOnSignal, HandsThePortBackAndEnds)
{
    const SignalCase& c = GetParam();
    scratch.link(c.parallel ? "lpt1" : "com1", port.slavePath());
    termios before {};
    ::tcgetattr(port.slave(), &before);

    const pid_t printer = ::fork();
    if (printer == 0) {
        releasePortsOnTerminatingSignals();
        MSComm control(DeviceFolder::forCurrentUser());
        try {
            runPrintTest(requestFrom(windowOn(c.parallel, "30000"), 0), ports(), control);
        } catch (...) {
        }
        ::_exit(0);
    }
    ASSERT_EQ(port.readExactly(1000).size(), 1000u) << "the print did not start";
    ::kill(printer, c.signal);
    int status = 0;
    ASSERT_EQ(::waitpid(printer, &status, 0), printer);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "ended by its signal, status " << status;

    int exclusive = -1;
    ASSERT_EQ(::ioctl(port.slave(), TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "exclusive mode left on";
    if (c.parallel) {
        termios after {};
        ::tcgetattr(port.slave(), &after);
        EXPECT_EQ(after.c_oflag, before.c_oflag) << "output processing handed back";
    }

    port.readAvailable(50ms);  // the rest of the interrupted print
    runCashDrawerTest(requestFrom(windowOn(c.parallel, "1"), 0), ports());
    EXPECT_EQ(port.readExactly(drawerStream().size(), 5s), drawerStream());
}

INSTANTIATE_TEST_SUITE_P(Signals, PortReleaseOnSignal,
                         testing::Values(SignalCase{"TermOnSerial", SIGTERM, false},
                                         SignalCase{"InterruptOnSerial", SIGINT, false},
                                         SignalCase{"HangUpOnSerial", SIGHUP, false},
                                         SignalCase{"TermOnParallelTty", SIGTERM, true}),
                         px9test::rowName);

} // namespace
