#include "WineSession.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <termios.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const WindowsBuild& px9tester9xExe()
{
    static const WindowsBuild build{"px9tester9x", "KestrovaPX9打印机测试程序", 431, 309, px9tester9xDeliverable()};
    return build;
}

const WindowsBuild& px9testerExe()
{
    static const WindowsBuild build{"px9tester", "KestrovaPX9系列打印测试程序(版本1.0)", 431, 334,
                                    px9testerDeliverable()};
    return build;
}

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A title as an extended expression for xdotool's search, which matches
// the window's WM_NAME: Wine writes a character outside the locale's
// character set there as "?", so any run of non-ASCII bytes may stand for
// anything. The exact title is checked afterwards with getwindowname.
std::string looseTitlePattern(const std::string& title)
{
    std::string pattern = "^";
    bool inRun = false;
    for (const char c : title) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            if (!inRun)
                pattern += ".*";
            inRun = true;
            continue;
        }
        inRun = false;
        if (std::string_view(".[]{}()\\*+?^$|").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The main windows of the programs a test runs, so that a second program of
// the same build finds its own window and not the first one's.
std::set<WindowId>& claimedWindows()
{
    static std::set<WindowId> windows;
    return windows;
}

// The port drivers read HKLM\Software\Wine\Ports when the server starts.
void restartWineServer()
{
    runCommand(underWine({"--", "wineserver", "-k"}), {}, 60s);
    runCommand(underWine({"--", "wineserver", "-w"}), {}, 60s);
}

} // namespace

void makeRaw(int ttyFd)
{
    termios settings{};
    ::tcgetattr(ttyFd, &settings);
    ::cfmakeraw(&settings);
    ::tcsetattr(ttyFd, TCSANOW, &settings);
}

fs::path windowsBin()
{
    return variable("PX9_WINDOWS_BIN");
}

std::vector<std::string> underWine(const std::vector<std::string>& command)
{
    std::vector<std::string> argv{PX9_WINE_RUN};
    argv.insert(argv.end(), command.begin(), command.end());
    return argv;
}

std::string hexBytes(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned char>(c));
        text += pair;
    }
    return text;
}

std::unique_ptr<VirtualDisplay> WineTest::display_;
std::unique_ptr<Desktop> WineTest::desktop_;
std::string WineTest::skipReason_;

void WineTest::SetUpTestSuite()
{
    if (windowsBin().empty() || variable("WINEPREFIX").empty()) {
        skipReason_ = "PX9_WINDOWS_BIN and WINEPREFIX are not set: run scripts/test-windows.sh";
        return;
    }
    try {
        display_ = std::make_unique<VirtualDisplay>();
        desktop_ = std::make_unique<Desktop>(display_->name());
    } catch (const std::exception& failure) {
        skipReason_ = std::string("no virtual display: ") + failure.what();
    }
}

void WineTest::TearDownTestSuite()
{
    desktop_.reset();
    display_.reset();
}

void WineTest::SetUp()
{
    if (!skipReason_.empty())
        GTEST_SKIP() << skipReason_;
    char pattern[] = "/tmp/px9-wine-test.XXXXXX";
    scratch_ = ::mkdtemp(pattern);
}

void WineTest::TearDown()
{
    for (const std::string& name : removedPorts_)
        runCommand(underWine({"reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", name, "/t", "REG_SZ", "/d",
                              (fs::path(variable("WINEPREFIX")) / "ports" / lowerCase(name)).string(), "/f"}),
                   {}, 60s);
    if (!removedPorts_.empty())
        restartWineServer();
    // A link that leads nowhere is a port that cannot be opened.
    for (const std::string& name : standIns_)
        fs::remove(fs::path(variable("WINEPREFIX")) / "ports" / name);
    if (!scratch_.empty())
        fs::remove_all(scratch_);
}

void WineTest::removePort(const std::string& name)
{
    runCommand(underWine({"reg", "delete", "HKLM\\Software\\Wine\\Ports", "/v", name, "/f"}), {}, 60s);
    fs::remove(fs::path(variable("WINEPREFIX")) / "dosdevices" / lowerCase(name));
    removedPorts_.push_back(name);
    restartWineServer();
}

void WineTest::standIn(const std::string& name, const fs::path& target)
{
    const fs::path link = fs::path(variable("WINEPREFIX")) / "ports" / name;
    fs::remove(link);
    fs::create_symlink(target, link);
    standIns_.push_back(name);
}

WindowsProgram::WindowsProgram(const Desktop& desktop, const WindowsBuild& build, const fs::path& scratch,
                               const Environment& environment)
    : desktop_(desktop), build_(build), stderrPath_(scratch / (build.program + ".stderr"))
{
    Environment all{{"DISPLAY", desktop_.display()}, {"LANG", "C.UTF-8"}, {"LC_ALL", ""}};
    for (const auto& [name, value] : environment)
        all[name] = value;
    process_ = std::make_unique<ChildProcess>(underWine({(windowsBin() / (build.program + ".exe")).string()}), all,
                                              scratch / (build.program + ".stdout"), stderrPath_);
}

WindowsProgram::~WindowsProgram()
{
    claimedWindows().erase(window_);
}

std::optional<WindowId> WindowsProgram::waitForWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (process_->running() && std::chrono::steady_clock::now() < deadline) {
        const CommandResult found = runCommand({"xdotool", "search", "--all", "--onlyvisible", "--name",
                                                looseTitlePattern(title)},
                                               {{"DISPLAY", desktop_.display()}});
        std::istringstream lines(found.out);
        std::string line;
        while (found.succeeded() && std::getline(lines, line))
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos
                && !claimedWindows().contains(std::stoul(line)) && desktop_.windowTitle(std::stoul(line)) == title)
                return std::stoul(line);
        std::this_thread::sleep_for(200ms);
    }
    return std::nullopt;
}

::testing::AssertionResult WindowsProgram::showsWindow(std::chrono::milliseconds timeout)
{
    if (const auto found = waitForWindow(build_.caption, timeout)) {
        window_ = *found;
        claimedWindows().insert(window_);
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no window titled \"" << build_.caption << "\"; " << build_.program
                                         << " " << process_->describeEnd() << "; stderr: " << errorOutput();
}

// The centre of a control in the client area, laid out as the Windows
// program does it: twips x DPI / 1440, rounded; a frame's children from the
// frame's corner.
std::pair<int, int> WindowsProgram::centreOf(const std::string& control) const
{
    const auto pixels = [this](int twips) { return int((long(twips) * dpi_ * 2 + 1440) / 2880); };
    const WindowLayout& layout = build_.deliverable.layout;
    const Placement& placement = layout.at(control);
    int x = pixels(placement.left) + pixels(placement.width) / 2;
    int y = pixels(placement.top) + pixels(placement.height) / 2;
    if (placement.container != "Form1") {
        x += pixels(layout.at(placement.container).left);
        y += pixels(layout.at(placement.container).top);
    }
    return {x, y};
}

void WindowsProgram::click(const std::string& control)
{
    const auto [x, y] = centreOf(control);
    desktop_.click(window_, x, y);
}

void WindowsProgram::rightClick(const std::string& control)
{
    const auto [x, y] = centreOf(control);
    desktop_.click(window_, x, y, 3);
}

// As the operator does it: click into the list's text, select all of it
// (End, then Shift+Home, which every edit field takes), type.
void WindowsProgram::typeInto(const std::string& control, const std::string& text)
{
    click(control);
    desktop_.press(window_, {"End", "shift+Home"});
    desktop_.type(window_, text);
}

void WindowsProgram::press(const std::vector<std::string>& keys)
{
    desktop_.press(window_, keys);
}

void WindowsProgram::type(const std::string& text)
{
    desktop_.type(window_, text);
}

::testing::AssertionResult WindowsProgram::exitsWith(int status, std::chrono::milliseconds timeout)
{
    if (process_->waitForExit(timeout) && process_->exitedWith(status))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << build_.program << " " << process_->describeEnd()
                                         << " (expected exit status " << status << "); stderr: " << errorOutput();
}

// A Windows program's stderr ends its lines in CR LF (the C library's text
// mode); they are plain line feeds here, as in the texts the tests expect.
std::string WindowsProgram::errorOutput() const
{
    std::ifstream in(stderrPath_, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string output = text.str();
    std::erase(output, '\r');
    return output;
}
