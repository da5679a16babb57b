// The end-to-end harness of the Windows programs: px9tester9x.exe and
// px9tester.exe under Wine (scripts/wine-run.sh: a private /dev, so Wine
// finds none of this machine's ports) on a private X display, driven with
// xdotool. The prefix (scripts/wine-prefix.sh) leads COM1-COM4 and
// LPT1-LPT2 to links under <prefix>/ports, which a test points at its own
// pseudo-terminals and FIFOs.
//
// Set by scripts/test-windows.sh: PX9_WINDOWS_BIN (the folder of the .exe
// files) and WINEPREFIX; without them every test is skipped.
//
//   class Example : public WineTest {};
//   TEST_F(Example, DrawerOnCom1)
//   {
//       PseudoTerminal com1;
//       standIn("com1", com1.slavePath());
//       WindowsProgram tester(desktop(), px9tester9xExe());
//       ASSERT_TRUE(tester.showsWindow());
//       tester.click("Option1");
//       tester.click("Command1");
//       EXPECT_EQ(hexBytes(receiveStream(com1, drawerStream().size())), hexBytes(drawerStream()));
//   }
#pragma once

#include "ChildProcess.h"
#include "Deliverable.h"
#include "Desktop.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct WindowsBuild {
    std::string program;      // "px9tester9x"
    std::string caption;      // the window's title
    int width = 0, height = 0;  // client area at 96 dots per inch, pixels
    Deliverable deliverable;
};

const WindowsBuild& px9tester9xExe();
const WindowsBuild& px9testerExe();

// The folder of the Windows programs and the test helpers.
std::filesystem::path windowsBin();
// The command line that runs a Windows program (or, after "--", any
// command) in the tests' Wine surroundings.
std::vector<std::string> underWine(const std::vector<std::string>& command);

// A pseudo-terminal as a serial port's wire is: every byte passes as it is
// (a Windows serial port translates nothing, and Wine leaves the tty's own
// output processing as it finds it).
void makeRaw(int ttyFd);

// Bytes as spaced hex pairs, so that a mismatch shows which byte differs.
std::string hexBytes(std::string_view bytes);

// What a device receives: size bytes (waiting up to 15 s for them), then
// whatever follows within a short quiet time, so that extra bytes show too.
template <typename Device>
std::string receiveStream(Device& device, std::size_t size)
{
    std::string received = device.readExactly(size, std::chrono::seconds(15));
    return received + device.readAvailable(std::chrono::milliseconds(300));
}

// One X display per suite; the prefix's port links are cleared after each test.
class WineTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;
    static const Desktop& desktop() { return *desktop_; }
    // Leads a port name of the prefix ("com1" ... "com4", "lpt1", "lpt2")
    // to target for this test.
    void standIn(const std::string& name, const std::filesystem::path& target);
    // Takes a port name ("COM3") out of the prefix for this test, as on a
    // computer without that port; the Wine server starts again without it.
    void removePort(const std::string& name);
    // A scratch folder of this test's own.
    const std::filesystem::path& scratch() const { return scratch_; }

private:
    static std::unique_ptr<VirtualDisplay> display_;
    static std::unique_ptr<Desktop> desktop_;
    static std::string skipReason_;
    std::filesystem::path scratch_;
    std::vector<std::string> standIns_;
    std::vector<std::string> removedPorts_;
};

// One run of a Windows program. It ends (killed if need be) when this goes.
class WindowsProgram {
public:
    // environment: on top of the test's own; the locale is English
    // (LANG=C.UTF-8) unless it says otherwise.
    WindowsProgram(const Desktop& desktop, const WindowsBuild& build, const std::filesystem::path& scratch,
                   const Environment& environment = {});
    ~WindowsProgram();

    ::testing::AssertionResult showsWindow(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    WindowId window() const { return window_; }
    // Pixels per inch the window is laid out at (the prefix's LogPixels).
    void assumeDpi(int dpi) { dpi_ = dpi; }

    void click(const std::string& control);
    void rightClick(const std::string& control);
    void typeInto(const std::string& control, const std::string& text);
    void press(const std::vector<std::string>& keys);
    void type(const std::string& text);

    // A visible window whose title is exactly title (such as the failure box),
    // and not the main window of another program of the test.
    std::optional<WindowId> waitForWindow(const std::string& title,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(20));
    bool running() { return process_->running(); }
    ::testing::AssertionResult exitsWith(int status, std::chrono::milliseconds timeout = std::chrono::seconds(30));
    std::string errorOutput() const;  // with plain line feeds

private:
    std::pair<int, int> centreOf(const std::string& control) const;

    const Desktop& desktop_;
    const WindowsBuild& build_;
    std::filesystem::path stderrPath_;
    std::unique_ptr<ChildProcess> process_;
    WindowId window_ = 0;
    int dpi_ = 96;
};
