/*
 * Describes the two builds and runs one of them as a child process on the suite's virtual X
 * display, turning designer control names into pixel clicks and key presses sent through Desktop.
 * A session starts the program in one of three ways: directly, under unshare with a test device
 * bind-mounted over /dev/ttyS0, or under a script that replaces /dev with a tmpfs holding harmless
 * nodes and the test's devices. showsWindow has to succeed before click, typeInto or press,
 * because they use the window id it stores. Waits for a window, an exit status or a signal return
 * gtest assertion results that carry the program's stderr.
 */
#include "TesterSession.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <termios.h>

namespace fs = std::filesystem;

const Build& px9tester9xBuild()
{
    // Built on the first call and kept for the life of the process, so a TesterSession can hold a
    // reference to it.
    static const Build build{"px9tester9x", PX9TESTER9X_PATH, "KestrovaPX9打印机测试程序", 431, 309,
                             px9tester9xDeliverable()};
    return build;
}

const Build& px9testerBuild()
{
    static const Build build{"px9tester", PX9TESTER_PATH, "KestrovaPX9系列打印测试程序(版本1.0)", 431, 334,
                             px9testerDeliverable()};
    return build;
}

namespace {

// px9tester links its aliases COM5-COM8 to /dev/ttyS0-3 at start-up and
// serves COM1 as COM5.
bool reachesTtyS0(const Build& build)
{
    // Only a build whose deliverable has a nonzero serialOffset counts as reaching /dev/ttyS0; the
    // other build needs nothing bound there.
    return build.deliverable.serialOffset != 0;
}

} // namespace

std::optional<std::string> standInUnavailable(const Build& build)
{
    // A build that never reaches /dev/ttyS0 is never held back, so the probe below does not run
    // for it.
    if (!reachesTtyS0(build))
        return std::nullopt;
    // Tried once, with /dev/null as the stand-in, in a namespace that ends with the shell.
    static const std::optional<std::string> reason = []() -> std::optional<std::string> {
        if (!fs::exists("/dev/ttyS0"))
            return "this machine has no /dev/ttyS0 to bind a stand-in over";
        // The probe binds /dev/null inside a private namespace, so the machine's own /dev/ttyS0
        // stays as it was; on failure the command's output goes into the skip reason.
        const CommandResult tried = runCommand({"unshare", "--mount", "--propagation", "private", "sh", "-c",
                                                "mount --bind /dev/null /dev/ttyS0"});
        if (!tried.succeeded())
            return "a private mount namespace is not permitted here: " + tried.out;
        return std::nullopt;
    }();
    return reason;
}

std::pair<int, int> centreOf(const WindowLayout& layout, const std::string& control)
{
    const Placement& placement = layout.at(control);
    // Each term is converted to pixels separately, so any rounding happens per term. A name
    // missing from the layout, or from a container chain, is not caught here.
    int x = twipsToPixels(placement.left) + twipsToPixels(placement.width) / 2;
    int y = twipsToPixels(placement.top) + twipsToPixels(placement.height) / 2;
    // Frame offsets are added while walking outward through containers until Form1 is reached; a
    // control placed directly on Form1 adds nothing.
    for (std::string container = placement.container; container != "Form1";) {
        const Placement& frame = layout.at(container);
        x += twipsToPixels(frame.left);
        y += twipsToPixels(frame.top);
        container = frame.container;
    }
    return {x, y};
}

std::string hexBytes(std::string_view bytes)
{
    // Bytes 0x1B 0x70 come out as "1B 70": high nibble first, a space only between pairs, and an
    // empty input gives an empty string.
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        // The cast keeps byte >> 4 within 0 to 15 for bytes above 0x7F.
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty())
            text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::unique_ptr<VirtualDisplay> DesktopTest::display_;
std::unique_ptr<Desktop> DesktopTest::desktop_;
std::string DesktopTest::startFailure_;

void DesktopTest::SetUpTestSuite()
{
    // Captions are Chinese: xdotool matches them, and the programs read
    // them, only in a UTF-8 locale, whatever locale the test was started in.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    // A construction failure is stored rather than thrown, so every test in the suite reports it
    // in SetUp.
    try {
        display_ = std::make_unique<VirtualDisplay>();
        desktop_ = std::make_unique<Desktop>(display_->name());
        // Cleared so that a failure from an earlier suite is not reported again.
        startFailure_.clear();
    } catch (const std::exception& failure) {
        startFailure_ = failure.what();
    }
}

void DesktopTest::TearDownTestSuite()
{
    // Torn down in reverse order of creation, because the desktop was made from the display's
    // name.
    desktop_.reset();
    display_.reset();
}

void DesktopTest::SetUp()
{
    ASSERT_TRUE(desktop_) << "no virtual display: " << startFailure_;
}

TesterSession::TesterSession(const Desktop& desktop, const Build& build, const fs::path& scratch,
                             const std::string& ttyS0StandIn, const Environment& environment)
    : desktop_(desktop), build_(build), stderrPath_(scratch / (build.label + ".stderr"))
{
    std::vector<std::string> argv{build.program};
    // With an empty device path, px9tester runs unwrapped. Inside sh, $0 is the device and $1 the
    // program; the && keeps the program from starting if the bind fails, and exec makes the
    // program take over the shell's process.
    if (reachesTtyS0(build) && !ttyS0StandIn.empty())
        argv = {"unshare", "--mount", "--propagation", "private", "sh", "-c",
                "mount --bind \"$0\" /dev/ttyS0 && exec \"$1\"", ttyS0StandIn, build.program};
    start(argv, scratch, environment);
}

namespace {

// Runs in the new mount namespace: builds the tmpfs in $1, binds the
// machine's harmless nodes and the stand-ins ($3 $4, $5 $6, ...: path under
// /dev, stand-in) into it, moves it over /dev and becomes the program ($2).
const char* kPrivateDevScript = R"sh(set -e
dev=$1; program=$2; shift 2
mkdir -p "$dev"
mount -t tmpfs -o mode=755 px9-dev "$dev"
for node in null zero full random urandom tty; do
  touch "$dev/$node"; mount --bind "/dev/$node" "$dev/$node"
done
mkdir "$dev/pts" "$dev/shm"
mount --rbind /dev/pts "$dev/pts"; mount --rbind /dev/shm "$dev/shm"
ln -s pts/ptmx "$dev/ptmx"
while [ $# -gt 0 ]; do
  mkdir -p "$(dirname "$dev/$1")"; touch "$dev/$1"; mount --bind "$2" "$dev/$1"; shift 2
done
mount --move "$dev" /dev
exec "$program")sh";

} // namespace

TesterSession::TesterSession(const Desktop& desktop, const Build& build, const fs::path& scratch,
                             const DeviceStandIns& standIns, const Environment& environment)
    : desktop_(desktop), build_(build), stderrPath_(scratch / (build.label + ".stderr"))
{
    // "px9-private-dev" becomes sh's $0, so the script sees the private /dev folder as $1, the
    // program as $2, and then the path and device pairs in map order.
    std::vector<std::string> argv{"unshare", "--mount", "--propagation", "private", "sh", "-c", kPrivateDevScript,
                                  "px9-private-dev", (scratch / "private-dev").string(), build.program};
    for (const auto& [path, standIn] : standIns) {
        argv.push_back(path);
        argv.push_back(standIn);
    }
    start(argv, scratch, environment);
}

void TesterSession::start(const std::vector<std::string>& argv, const fs::path& scratch,
                          const Environment& environment)
{
    Environment all{{"DISPLAY", desktop_.display()}, {"QT_QPA_PLATFORM", "xcb"}};
    all.insert(environment.begin(), environment.end());
    // The machine's print server is never asked: without one of the test's
    // own (PrintServer.h), the print server is a socket where nobody listens.
    all.insert({"CUPS_SERVER", (scratch / "no-print-server.sock").string()});
    // stdout and stderr go to files named after the build's label in scratch; errorOutput reads
    // the stderr file back.
    process_ = std::make_unique<ChildProcess>(argv, all, scratch / (build_.label + ".stdout"), stderrPath_);
}

void TesterSession::signal(int number)
{
    ::kill(pid_t(process_->pid()), number);
}

::testing::AssertionResult TesterSession::endsBySignal(int number, std::chrono::milliseconds timeout)
{
    // The exact text describeEnd gives for a signal end, so an exit, or an end by any other
    // signal, fails.
    const std::string expected = "killed by signal " + std::to_string(number);
    if (process_->waitForExit(timeout) && process_->describeEnd() == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << build_.label << " " << process_->describeEnd() << " (expected: "
                                         << expected << "); stderr: " << errorOutput();
}

::testing::AssertionResult TesterSession::showsWindow(std::chrono::milliseconds timeout)
{
    if (const auto found = desktop_.waitForWindow(*process_, build_.caption, timeout)) {
        // Stored only on success; until then, clicks and key presses go to window 0.
        window_ = *found;
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no window titled \"" << build_.caption << "\"; the program "
                                         << process_->describeEnd() << "; stderr: "
                                         << errorOutput();
}

void TesterSession::click(const std::string& control)
{
    const auto [x, y] = centreOf(build_.deliverable.layout, control);
    desktop_.click(window_, x, y);
}

void TesterSession::rightClick(const std::string& control)
{
    const auto [x, y] = centreOf(build_.deliverable.layout, control);
    desktop_.click(window_, x, y, 3);
}

void TesterSession::rightClickNearRightEdge(const std::string& control, int fromRight)
{
    const auto [x, y] = centreOf(build_.deliverable.layout, control);
    const int halfWidth = twipsToPixels(build_.deliverable.layout.at(control).width) / 2;
    // x + halfWidth is the control's right edge, so fromRight 8 clicks 8 pixels to the left of it.
    desktop_.click(window_, x + halfWidth - fromRight, y, 3);
}

void TesterSession::typeInto(const std::string& control, const std::string& text)
{
    click(control);
    // Selecting everything first makes the typed text replace what was there instead of being
    // added to it.
    desktop_.press(window_, {"ctrl+a"});
    desktop_.type(window_, text);
}

void TesterSession::press(const std::vector<std::string>& keys)
{
    desktop_.press(window_, keys);
}

std::optional<WindowId> TesterSession::waitForWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    return desktop_.waitForWindow(*process_, title, timeout);
}

std::optional<WindowId> TesterSession::waitForMessageBox(const std::string& title, std::chrono::milliseconds timeout)
{
    return waitForWindow(title, timeout);
}

void TesterSession::pressIn(WindowId window, const std::vector<std::string>& keys)
{
    desktop_.press(window, keys);
}

void TesterSession::typeIn(WindowId window, const std::string& text)
{
    desktop_.type(window, text);
}

void TesterSession::pressHere(const std::vector<std::string>& keys)
{
    desktop_.pressHere(keys);
}

// OK is the box's one button and its default: Return takes it.
void TesterSession::dismissMessageBox(WindowId box)
{
    desktop_.press(box, {"Return"});
}

::testing::AssertionResult TesterSession::exitsWith(int status, std::chrono::milliseconds timeout)
{
    // exitedWith is asked only once the program has ended within the timeout.
    if (process_->waitForExit(timeout) && process_->exitedWith(status))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << build_.label << " " << process_->describeEnd()
                                         << " (expected exit status " << status << "); stderr: " << errorOutput();
}

std::string TesterSession::errorOutput() const
{
    // Read afresh on each call, so it holds whatever has been written so far; a missing file gives
    // an empty string.
    std::ifstream in(stderrPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void enableOutputProcessing(int ttyFd)
{
    termios settings {};
    ::tcgetattr(ttyFd, &settings);
    // OPOST turns output processing on and ONLCR sends each line feed as CR LF; every other flag
    // read back is kept.
    settings.c_oflag |= OPOST | ONLCR;
    ::tcsetattr(ttyFd, TCSANOW, &settings);
}
