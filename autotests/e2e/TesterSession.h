// The end-to-end harness: the real programs on a private X display, driven
// by their controls' designer names, writing to devices the test owns.
//
//   class CashDrawerExample : public DesktopTest {};  // one Xvfb per suite, a scratch folder per test
//
//   TEST_F(CashDrawerExample, DrawerStreamReachesCom1)
//   {
//       PseudoTerminal com1;                        // TestDevices.h: ptys and FIFOs of the test's own
//       scratch_.link("com1", com1.slavePath());    // the program's COM1 is that pty
//       const Build& build = px9tester9xBuild();
//       if (const auto reason = standInUnavailable(build))
//           GTEST_SKIP() << *reason;
//       TesterSession tester(desktop(), build, scratch_.path(), com1.slavePath());
//       ASSERT_TRUE(tester.showsWindow());
//       tester.click("Option1");                    // names from the build's layout table
//       tester.typeInto("Port", "COM1");
//       tester.click("Command1");
//       EXPECT_EQ(hexBytes(receiveStream(com1, drawerStream().size())), hexBytes(drawerStream()));
//       tester.click("Command5");
//       EXPECT_TRUE(tester.exitsWith(0));
//   }
//
// px9tester links its alias COM5 (its COM1) to /dev/ttyS0 at start-up, so a
// run of it gets a stand-in bound over /dev/ttyS0 in a mount namespace of
// its own; standInUnavailable says when this machine cannot do that.
#pragma once

#include "Deliverable.h"
#include "Desktop.h"
#include "PrinterStreams.h"
#include "TestDevices.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

struct Build {
    std::string label;        // for file names
    std::string program;      // path of the executable
    std::string caption;      // the window's title as the operator sees it
    int width = 0, height = 0;  // client area, pixels
    Deliverable deliverable;
};

const Build& px9tester9xBuild();
const Build& px9testerBuild();

// Why a run of build that opens a serial port cannot be made safe here: it
// would reach /dev/ttyS0, and this machine does not allow a private mount
// namespace to bind a stand-in over it. Empty when it can run.
std::optional<std::string> standInUnavailable(const Build& build);

// The centre of a control, in pixels from the window's top-left corner: a
// frame's children are placed relative to the frame.
std::pair<int, int> centreOf(const WindowLayout& layout, const std::string& control);

// What a device receives: size bytes (waiting up to 15 s for them), then
// whatever follows within a short quiet time, so that extra bytes show too.
template <typename Device>
std::string receiveStream(Device& device, std::size_t size)
{
    std::string received = device.readExactly(size, 15s);
    return received + device.readAvailable(300ms);
}

// Bytes as spaced hex pairs, so that a mismatch shows which byte differs.
std::string hexBytes(std::string_view bytes);

// Sets output processing on a tty as a freshly opened serial port has it
// (OPOST | ONLCR: a line feed goes out as CR LF unless the writer turns it
// off).
void enableOutputProcessing(int ttyFd);

// One Xvfb per test suite; every test gets its own device-name folder
// (scratch_, set as XDG_CONFIG_HOME), which the programs it starts inherit.
class DesktopTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    static const Desktop& desktop() { return *desktop_; }

    ScratchConfigHome scratch_;

private:
    static std::unique_ptr<VirtualDisplay> display_;
    static std::unique_ptr<Desktop> desktop_;
    static std::string startFailure_;
};

// Device nodes a run sees in place of the machine's: a path under /dev
// ("ttyS0", "usb/lp0") and the pty or FIFO of the test's that stands there.
using DeviceStandIns = std::map<std::string, std::string>;

// One run of a build. It ends (killed if need be) when the session goes.
class TesterSession {
public:
    // scratch: where the program's stdout and stderr are kept. ttyS0StandIn:
    // the device a build that reaches /dev/ttyS0 sees there instead (ignored
    // for px9tester9x); leave it empty only for a run that opens no port.
    // environment: variables for this run on top of the test's own, whose
    // locale is English (LC_ALL=C.UTF-8). CUPS_SERVER names a socket where
    // nobody listens unless environment gives a print server of the test's own.
    TesterSession(const Desktop& desktop, const Build& build, const std::filesystem::path& scratch,
                  const std::string& ttyS0StandIn = {}, const Environment& environment = {});
    // Any build, in a mount namespace of its own whose /dev is a fresh tmpfs
    // holding only what a Qt program needs (null, zero, random, pts, shm, ...)
    // and the stand-ins; nothing of the machine's ports is reachable.
    // standInUnavailable(px9testerBuild()) says when this machine cannot.
    TesterSession(const Desktop& desktop, const Build& build, const std::filesystem::path& scratch,
                  const DeviceStandIns& standIns, const Environment& environment = {});

    // Waits for the main window to show.
    ::testing::AssertionResult showsWindow(std::chrono::milliseconds timeout = 30s);
    WindowId window() const { return window_; }

    // A click on the centre of a control, by designer name ("Option1",
    // "Hand", "Command3").
    void click(const std::string& control);
    // A right-click on the centre of a control: its context menu.
    void rightClick(const std::string& control);
    // A right-click fromRight pixels inside the control's right edge, such as
    // on the arrow of a drop-down list.
    void rightClickNearRightEdge(const std::string& control, int fromRight);
    // Replaces the text of an editable list as the operator does: click into
    // it, select everything, type.
    void typeInto(const std::string& control, const std::string& text);
    // Keys to the main window (xdotool names: "Return", "Tab", "ctrl+a").
    void press(const std::vector<std::string>& keys);
    // Keys to another window of the program, such as a dialog; text typed there.
    void pressIn(WindowId window, const std::vector<std::string>& keys);
    void typeIn(WindowId window, const std::string& text);
    // Keys to whatever has the keyboard, such as an open menu.
    void pressHere(const std::vector<std::string>& keys);

    // A window of the program titled with exactly title, such as a dialog.
    std::optional<WindowId> waitForWindow(const std::string& title, std::chrono::milliseconds timeout = 15s);
    // The failure box, a window of the program titled with exactly title.
    std::optional<WindowId> waitForMessageBox(const std::string& title, std::chrono::milliseconds timeout = 15s);
    void dismissMessageBox(WindowId box);

    bool running() { return process_->running(); }
    // Sends the program a signal (SIGTERM, SIGINT, SIGHUP...).
    void signal(int number);
    // Passes once the program ended by the given signal within timeout.
    ::testing::AssertionResult endsBySignal(int number, std::chrono::milliseconds timeout = 20s);
    // Passes once the program ended with the given exit status within timeout.
    ::testing::AssertionResult exitsWith(int status, std::chrono::milliseconds timeout = 20s);
    std::string errorOutput() const;

private:
    const Desktop& desktop_;
    const Build& build_;
    std::filesystem::path stderrPath_;
    void start(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
               const Environment& environment);

    std::unique_ptr<ChildProcess> process_;
    WindowId window_ = 0;
};
