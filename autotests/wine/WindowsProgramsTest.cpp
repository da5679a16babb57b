// The Windows programs under Wine: their windows, the printer tests on COM
// and LPT ports led to the tests' own pseudo-terminals and FIFOs, the
// failure rule, the operator's language and px9tester's aliases.
#include "PointerPicture.h"
#include "PrinterStreams.h"
#include "TestDevices.h"
#include "TestRows.h"
#include "WineSession.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace {

using px9test::PrintTo;
using namespace std::chrono_literals;

const std::string kDefaultLine = "Welcome for you to use our products";

// A printer that takes data slowly: reads at most bite bytes every tenth of
// a second until it has count bytes, or until the timeout passes.
template <typename Device>
std::string readSlowly(Device& device, std::size_t count, std::size_t bite, std::chrono::seconds timeout)
{
    std::string received;
    auto next = std::chrono::steady_clock::now();
    const auto deadline = next + timeout;
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
        received += device.readExactly(std::min(bite, count - received.size()), 2s);
        next += 100ms;
        std::this_thread::sleep_until(next);
    }
    return received;
}

// A FIFO whose pipe holds 4 KiB, as a small printer buffer does.
void holdFourKibibytes(const Fifo& fifo)
{
    const int fd = ::open(fifo.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fcntl(fd, F_SETPIPE_SZ, 4096), 4096);
    ::close(fd);
}

// --- The windows ---------------------------------------------------------

struct WindowRow {
    std::string name;
    const WindowsBuild* build;
    int dpi;                   // the prefix's LogPixels for the run
    int width, height;         // client area the window must have
};

class WindowShape : public WineTest, public testing::WithParamInterface<WindowRow> {
protected:
    void TearDown() override
    {
        setLogPixels(96);
        WineTest::TearDown();
    }
    static void setLogPixels(int dpi)
    {
        runCommand(underWine({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                              "/d", std::to_string(dpi), "/f"}),
                   {}, 60s);
    }
};

// The caption of the build and the client area of the layout at the DPI:
// twips x DPI / 1440 (15 twips to a pixel at 96, 12 at 120).
TEST_P(WindowShape, CaptionAndClientArea)
{
    const WindowRow& row = GetParam();
    if (row.dpi != 96)
        setLogPixels(row.dpi);
    WindowsProgram tester(desktop(), *row.build, scratch());
    ASSERT_TRUE(tester.showsWindow());
    EXPECT_EQ(desktop().windowTitle(tester.window()), row.build->caption);
    EXPECT_EQ(desktop().windowSize(tester.window()), std::make_pair(row.width, row.height));
    tester.assumeDpi(row.dpi);
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

INSTANTIATE_TEST_SUITE_P(
    Builds, WindowShape,
    testing::Values(WindowRow{"Px9tester9x", &px9tester9xExe(), 96, 431, 309},
                    WindowRow{"Px9tester", &px9testerExe(), 96, 431, 334},
                    WindowRow{"Px9tester9xAt125Percent", &px9tester9xExe(), 120, 539, 386},
                    WindowRow{"Px9testerAt150Percent", &px9testerExe(), 144, 647, 501}),
    px9test::rowName);

// --- The cash drawer test on every port -----------------------------------

struct DrawerRow {
    std::string name;
    bool parallel;        // Option2 and LPort, or Option1 and Port
    std::string choice;   // the list's text: "COM3", "LPT2"
    std::string standIn;  // the prefix's port name it reaches
};

class DrawerOnPort : public WineTest, public testing::WithParamInterface<DrawerRow> {};

// px9tester9x writes the drawer stream to the chosen port and nowhere else;
// the bytes arrive exactly as written.
TEST_P(DrawerOnPort, StreamArrivesWhole)
{
    const DrawerRow& row = GetParam();
    PseudoTerminal tty;
    std::unique_ptr<Fifo> fifo;
    if (row.parallel) {
        fifo = std::make_unique<Fifo>(scratch() / row.standIn);
        standIn(row.standIn, fifo->path());
    } else {
        makeRaw(tty.slave());
        standIn(row.standIn, tty.slavePath());
    }
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click(row.parallel ? "Option2" : "Option1");
    tester.typeInto(row.parallel ? "LPort" : "Port", row.choice);
    tester.click("Command1");
    const std::string received = row.parallel ? receiveStream(*fifo, drawerStream().size())
                                              : receiveStream(tty, drawerStream().size());
    EXPECT_EQ(hexBytes(received), hexBytes(drawerStream()));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

INSTANTIATE_TEST_SUITE_P(Ports, DrawerOnPort,
                         testing::Values(DrawerRow{"Com1", false, "COM1", "com1"},
                                         DrawerRow{"Com2", false, "COM2", "com2"},
                                         DrawerRow{"Com3", false, "COM3", "com3"},
                                         DrawerRow{"Com4", false, "COM4", "com4"},
                                         DrawerRow{"Lpt1", true, "LPT1", "lpt1"},
                                         DrawerRow{"Lpt2", true, "LPT2", "lpt2"}),
                         px9test::rowName);

// --- The print test on a serial link --------------------------------------

struct LinkRow {
    std::string name;
    std::string speed;      // Speed's text
    bool rtsCts;            // Hand or Hand2
    speed_t expectedSpeed;  // what the pseudo-terminal runs at afterwards
};

class PrintOnSerialLink : public WineTest, public testing::WithParamInterface<LinkRow> {};

// The link runs at the chosen speed with the chosen handshake, 8 data bits,
// no parity, 1 stop bit, and the lines arrive as written.
TEST_P(PrintOnSerialLink, SpeedHandshakeAndLines)
{
    const LinkRow& row = GetParam();
    PseudoTerminal com2;
    standIn("com2", com2.slavePath());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.typeInto("Port", "COM2");
    tester.typeInto("Speed", row.speed);
    tester.typeInto("Turn", "2");
    tester.click(row.rtsCts ? "Hand" : "Hand2");
    tester.click("Command3");
    const std::string expected = printStream(kDefaultLine, 2);
    EXPECT_EQ(hexBytes(receiveStream(com2, expected.size())), hexBytes(expected));

    termios settings{};
    ASSERT_EQ(::tcgetattr(com2.slave(), &settings), 0);
    EXPECT_EQ(::cfgetospeed(&settings), row.expectedSpeed);
    EXPECT_EQ((settings.c_cflag & CRTSCTS) != 0, row.rtsCts);
    EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

INSTANTIATE_TEST_SUITE_P(Settings, PrintOnSerialLink,
                         testing::Values(LinkRow{"At9600NoHandshake", "9600", false, B9600},
                                         LinkRow{"At19200RtsCts", "19200", true, B19200}),
                         px9test::rowName);

// --- Keyboard --------------------------------------------------------------

class Keyboard : public WineTest {};

// The window opens with the focus in Prin, its text selected: what the
// operator types first is the line printed. Enter and Escape start nothing.
TEST_F(Keyboard, FirstFocusInPrinAndEnterEscapeStartNothing)
{
    Fifo lpt1(scratch() / "lpt1");
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.type("Typed first");
    tester.click("Option2");
    tester.press({"Return", "Escape", "space"});  // space presses the focused option button only
    EXPECT_EQ(lpt1.readAvailable(1500ms), "");
    EXPECT_TRUE(tester.running());
    tester.click("Command3");
    const std::string expected = printStream("Typed first", 1);
    EXPECT_EQ(hexBytes(receiveStream(lpt1, expected.size())), hexBytes(expected));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// A Chinese input method types full-width digits: "３" is three lines.
TEST_F(Keyboard, AFullWidthCountPrintsThatManyLines)
{
    Fifo lpt1(scratch() / "lpt1");
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.click("Turn");
    tester.press({"End", "shift+Home"});  // typing replaces the count
    const CommandResult typed =
        runCommand(underWine({(windowsBin() / "px9_type_characters.exe").string(), "FF13"}), {}, 60s);
    ASSERT_TRUE(typed.succeeded()) << typed.out;
    tester.click("Command3");
    const std::string expected = printStream(kDefaultLine, 3);
    EXPECT_EQ(hexBytes(receiveStream(lpt1, expected.size())), hexBytes(expected)) << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// Tab and Shift+Tab follow the layout's tab order over what is shown and
// enabled, and a list reached by Tab has its text selected: from Prin, Tab
// passes the hidden Port and the disabled Command1 and lands in Turn.
TEST_F(Keyboard, TabFollowsTheTabOrder)
{
    Fifo lpt1(scratch() / "lpt1");
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.press({"Tab"});
    tester.type("3");
    tester.press({"shift+Tab"});
    tester.type("Tabbed");
    tester.click("Option2");
    tester.click("Command3");
    const std::string expected = printStream("Tabbed", 3);
    EXPECT_EQ(hexBytes(receiveStream(lpt1, expected.size())), hexBytes(expected));
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// --- The failure rule -------------------------------------------------------

class FailureRule : public WineTest {
protected:
    // px9tester9x runs the cash drawer test on COM3, which this computer
    // lacks: one error box titled with the build's name, dismissed, then exit
    // status 1. What the program (and Wine's trace of the box) wrote on stderr.
    std::string drawerOnMissingCom3(const Environment& environment)
    {
        removePort("COM3");
        WindowsProgram tester(desktop(), px9tester9xExe(), scratch(), environment);
        if (!tester.showsWindow())
            return "no window; " + tester.errorOutput();
        tester.click("Option1");
        tester.typeInto("Port", "COM3");
        tester.click("Command1");
        const auto box = tester.waitForWindow("px9tester9x");
        EXPECT_TRUE(box) << tester.errorOutput();
        if (box)
            desktop().press(*box, {"Return"});
        EXPECT_TRUE(tester.exitsWith(1));
        return tester.errorOutput();
    }
};

// The failure text names the step, the port, what the name reaches, the
// system's reason with its code and the COM ports there are, in the box
// and on stderr.
TEST_F(FailureRule, FailedOpenShowsOneBoxThenExitsWithOne)
{
    const std::string shown = drawerOnMissingCom3({{"WINEDEBUG", "-all,trace+msgbox"}});
    for (const std::string& part :
         {std::string("px9tester9x: Cash drawer test failed.\n\nCould not open COM3 (\\\\.\\COM3): "),
          std::string(" (error 2).\nThis computer has no COM3; it has COM1, COM2, COM4. Device Manager"),
          std::string("trace:msgbox:MSGBOX_OnInit L\"Cash drawer test failed.\\n\\nCould not open COM3")})
        EXPECT_NE(shown.find(part), std::string::npos) << "\"" << part << "\" not in: " << shown;
}

// Under a Chinese (PRC) user interface the failure text is Chinese, from the
// same translations as the Linux build. Wine takes the user interface
// language from the locale, zh_CN.UTF-8, compiled for this run alone.
TEST_F(FailureRule, ChineseUserInterfaceGetsChineseText)
{
    const std::string locales = (scratch() / "locales").string();
    std::filesystem::create_directory(locales);
    const CommandResult compiled =
        runCommand({"localedef", "-i", "zh_CN", "-f", "UTF-8", locales + "/zh_CN.UTF-8"}, {}, 60s);
    ASSERT_TRUE(compiled.succeeded()) << "localedef (Debian package locales): " << compiled.out;
    const std::string shown =
        drawerOnMissingCom3({{"LOCPATH", locales}, {"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}});
    EXPECT_NE(shown.find("px9tester9x: 钱箱测试失败。\n\n无法打开 COM3（\\\\.\\COM3）："), std::string::npos) << shown;
    EXPECT_NE(shown.find("本机没有 COM3；本机有 COM1、COM2、COM4。"), std::string::npos) << shown;
}

// A printer that takes no data (its port read by nobody) stops the print
// test after 10 seconds without progress: on a serial port by its write
// time-out, elsewhere by a bounded wait and cancelling the write. The failure
// box says so, and the program never hangs.
struct StallRow {
    std::string name;
    bool parallel;
    std::string port;  // as the failure names it
};

class StalledPrinter : public WineTest, public testing::WithParamInterface<StallRow> {};

TEST_P(StalledPrinter, EndsInTheFailureBox)
{
    const StallRow& row = GetParam();
    PseudoTerminal com1;
    makeRaw(com1.slave());
    Fifo lpt1(scratch() / "lpt1");
    standIn("com1", com1.slavePath());
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click(row.parallel ? "Option2" : "Option1");
    tester.typeInto("Turn", "32767");  // far more than the port's buffers hold
    tester.click("Command3");
    const auto box = tester.waitForWindow("px9tester9x", 60s);
    ASSERT_TRUE(box) << tester.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
    const std::string shown = tester.errorOutput();
    EXPECT_NE(shown.find("Could not write to " + row.port + " ("), std::string::npos) << shown;
    EXPECT_NE(shown.find("The printer accepted no data for 10 seconds."), std::string::npos) << shown;
}

INSTANTIATE_TEST_SUITE_P(Ports, StalledPrinter,
                         testing::Values(StallRow{"SerialLink", false, "COM1"}, StallRow{"PrinterPort", true, "LPT1"}),
                         px9test::rowName);

// A printer that takes data slowly through a 4 KiB pipe keeps taking data:
// it gets a 10,008-byte job whole ("ab" 3,334 times, then the feed), which
// takes it about 17 seconds, longer than the 10 seconds a printer may take
// nothing. Linux hands a pipe's room back to a writer a whole page (4 KiB)
// at a time, whatever the size of the writes, so a Windows program under
// Wine sees a FIFO take data only each time its reader has emptied the
// page: the printer here reads 600 bytes a second (a page in under 7
// seconds). Real printer ports take smaller writes as they go; the port
// file's tests cover those (PortFileTest).
class SlowPrinter : public WineTest {};

TEST_F(SlowPrinter, GetsTheWholeJob)
{
    Fifo lpt1(scratch() / "lpt1");
    holdFourKibibytes(lpt1);
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("Prin", "ab");
    tester.typeInto("Turn", "3334");
    tester.click("Command3");
    const std::string expected = printStream("ab", 3334);
    ASSERT_EQ(expected.size(), 10008u);
    const std::string received = readSlowly(lpt1, expected.size(), 60, 60s);
    EXPECT_EQ(received.size(), expected.size()) << tester.errorOutput();
    EXPECT_TRUE(received == expected);
    EXPECT_EQ(lpt1.readAvailable(300ms), "");
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// A printer that stops taking data after 3,000 bytes still ends the test in
// the failure box, within the 10 seconds without progress and a margin.
TEST_F(SlowPrinter, OneThatStopsEndsInTheFailureBox)
{
    Fifo lpt1(scratch() / "lpt1");
    holdFourKibibytes(lpt1);
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("Prin", "ab");
    tester.typeInto("Turn", "3334");
    tester.click("Command3");
    EXPECT_EQ(readSlowly(lpt1, 3000, 150, 30s).size(), 3000u);
    const auto stopped = std::chrono::steady_clock::now();
    const auto box = tester.waitForWindow("px9tester9x", 40s);
    ASSERT_TRUE(box) << tester.errorOutput();
    EXPECT_LT(std::chrono::steady_clock::now() - stopped, 20s);
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
    EXPECT_NE(tester.errorOutput().find("Could not write to LPT1 ("), std::string::npos) << tester.errorOutput();
    EXPECT_NE(tester.errorOutput().find("The printer accepted no data for 10 seconds."), std::string::npos);
}

// A port name that leads to a file (someone pointed LPT1 at a user's file)
// is refused before any byte: the failure box says so and the file stays
// as it was.
TEST_F(SlowPrinter, NameThatLeadsToAFileIsRefused)
{
    const std::filesystem::path file = scratch() / "victim.txt";
    { std::ofstream(file) << "the user's own file\n"; }
    standIn("lpt1", file);
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.click("Command1");
    const auto box = tester.waitForWindow("px9tester9x");
    ASSERT_TRUE(box) << tester.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
    EXPECT_NE(tester.errorOutput().find("Could not open LPT1 ("), std::string::npos) << tester.errorOutput();
    EXPECT_NE(tester.errorOutput().find("the name leads to a file, not to a device."), std::string::npos)
        << tester.errorOutput();
    std::ifstream in(file);
    std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(contents, "the user's own file\n");
}

// --- One program per port ----------------------------------------------------

// While one px9tester9x prints to COM1, a second one's drawer test on COM1
// is refused as in use before it sends a byte, and the first job arrives
// whole, with no drawer kick inside it.
class OneProgramPerPort : public WineTest {};

TEST_F(OneProgramPerPort, SecondProgramIsRefusedAndTheFirstJobArrivesWhole)
{
    PseudoTerminal com1;
    makeRaw(com1.slave());
    standIn("com1", com1.slavePath());
    std::filesystem::create_directory(scratch() / "first");
    std::filesystem::create_directory(scratch() / "second");
    WindowsProgram first(desktop(), px9tester9xExe(), scratch() / "first");
    ASSERT_TRUE(first.showsWindow());
    // Out of the way of the second window, which opens where the first did.
    runCommand({"xdotool", "windowmove", "--sync", std::to_string(first.window()), "560", "420"},
               {{"DISPLAY", desktop().display()}}, 10s);
    first.click("Option1");
    first.typeInto("Turn", "4000");
    first.click("Command3");
    const std::string expected = printStream(kDefaultLine, 4000);
    // The printer reads 4,000 bytes a second: the 144,006 bytes last about
    // 36 seconds, and the first program holds the port for the part of them
    // that does not fit into the pseudo-terminal's buffers, about 20.
    std::string received;
    std::thread printer([&] { received = readSlowly(com1, expected.size(), 400, 90s); });

    WindowsProgram second(desktop(), px9tester9xExe(), scratch() / "second", {{"WINEDEBUG", "-all,trace+msgbox"}});
    const bool secondShown = bool(second.showsWindow());
    if (secondShown) {
        second.click("Option1");
        second.click("Command1");
    }
    const auto box = secondShown ? second.waitForWindow("px9tester9x") : std::nullopt;
    printer.join();
    ASSERT_TRUE(box) << "second window shown: " << secondShown << "; " << second.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(second.exitsWith(1));
    EXPECT_NE(second.errorOutput().find("Could not open COM1 (\\Device\\Serial0): The port is in use by another "
                                        "program."),
              std::string::npos)
        << second.errorOutput();
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the first job was disturbed";
    EXPECT_EQ(com1.readAvailable(300ms), "");
    first.click("Command5");
    EXPECT_TRUE(first.exitsWith(0));
}

// While a test waits on a printer that takes no data, the window looks busy
// and stays alive: the pointer over it is the wait cursor, and a second
// program asking Windows every 250 ms never hears that it is hung.
class BusyWindow : public WineTest {};

TEST_F(BusyWindow, ShowsTheWaitCursorAndIsNeverHungDuringAStall)
{
    Fifo lpt1(scratch() / "lpt1");
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("Turn", "32767");
    tester.click("Han");  // the pointer rests on the window, away from any control
    std::this_thread::sleep_for(300ms);
    const std::string idle = pointerPicture(desktop().display());

    tester.click("Command3");
    std::this_thread::sleep_for(1s);
    CommandResult asked;
    std::thread asking([&] {
        asked = runCommand(underWine({(windowsBin() / "px9_ask_hung_window.exe").string(), "7"}), {}, 60s);
    });
    std::this_thread::sleep_for(1s);
    const std::string busy = pointerPicture(desktop().display());
    asking.join();
    const auto box = tester.waitForWindow("px9tester9x", 60s);
    ASSERT_TRUE(box) << tester.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
    EXPECT_NE(busy, idle) << "the pointer stayed the arrow while the test waited";
    EXPECT_TRUE(asked.succeeded()) << asked.out;
    EXPECT_NE(asked.out.find("asked 28 times, hung 0 times"), std::string::npos) << asked.out;
}

// The close box ends the program as Command5 does, with status 0.
TEST_F(FailureRule, CloseBoxExitsWithZero)
{
    WindowsProgram tester(desktop(), px9testerExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    desktop().requestClose(tester.window());
    EXPECT_TRUE(tester.exitsWith(0));
}

// --- Names in Unicode ---------------------------------------------------------

// A DOS device name whose target is Chinese (a shared printer of a computer
// named in Chinese, connected to LPT2 with net use) reads right in the
// tooltip under a Chinese locale, whose ANSI code page is 936: the name is
// read with QueryDosDeviceW. Wine's trace writes a character beyond ASCII
// as \XXXX (hexadecimal) and a backslash doubled.
class UnicodeNames : public WineTest {};

std::string wineTraceText(const std::u16string& text)
{
    std::string traced;
    for (const char16_t c : text) {
        char escaped[8];
        if (c == u'\\')
            traced += "\\\\";
        else if (c >= 0x80 || c < 0x20) {
            std::snprintf(escaped, sizeof escaped, "\\%04x", unsigned(c));
            traced += escaped;
        } else
            traced += char(c);
    }
    return traced;
}

TEST_F(UnicodeNames, ChineseTargetReadsRightInTheTooltip)
{
    const std::string locales = (scratch() / "locales").string();
    std::filesystem::create_directory(locales);
    ASSERT_TRUE(runCommand({"localedef", "-i", "zh_CN", "-f", "UTF-8", locales + "/zh_CN.UTF-8"}, {}, 60s).succeeded());
    removePort("LPT2");
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch(),
                          {{"LOCPATH", locales}, {"LANG", "zh_CN.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"},
                           {"WINEDEBUG", "-all,trace+tooltips"}});
    ASSERT_TRUE(tester.showsWindow());
    const std::u16string target = u"\\Device\\LanmanRedirector\\;LPT2:0000000000012345\\收银机\\热敏打印机";
    const CommandResult defined = runCommand(
        underWine({(windowsBin() / "px9_query_dos_devices.exe").string(), "--define", "LPT2",
                   "\\Device\\LanmanRedirector\\;LPT2:0000000000012345\\收银机\\热敏打印机"}),
        {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}}, 60s);
    ASSERT_TRUE(defined.succeeded()) << defined.out;

    tester.click("Option2");
    tester.typeInto("LPort", "LPT2");
    // The pointer comes to rest on LPort: away from it first (the click left
    // a tooltip with the text before), onto it, then a small move.
    const Placement& frame = px9tester9xExe().deliverable.layout.at("Frame1");
    const Placement& list = px9tester9xExe().deliverable.layout.at("LPort");
    const int x = (frame.left + list.left + list.width / 2) / 15, y = (frame.top + list.top + list.height / 2) / 15;
    runCommand({"xdotool", "mousemove", "--window", std::to_string(tester.window()), "5", "5", "sleep", "1",
                "mousemove", "--window", std::to_string(tester.window()), std::to_string(x - 5), std::to_string(y),
                "sleep", "0.3", "mousemove", "--window", std::to_string(tester.window()), std::to_string(x),
                std::to_string(y)},
               {{"DISPLAY", desktop().display()}}, 10s);
    const std::string expected = "LPT2 \\2192 " + wineTraceText(target);
    for (int i = 0; i < 50 && tester.errorOutput().find(expected) == std::string::npos; ++i)
        std::this_thread::sleep_for(100ms);
    EXPECT_NE(tester.errorOutput().find(expected), std::string::npos)
        << "\"" << expected << "\" not in: " << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// --- px9tester's aliases ----------------------------------------------------

class Aliases : public WineTest {};

// px9tester defines COM5-COM8 as \Device\Serial0-3 at start-up; a second
// program sees them while it runs. Its parallel path prints; its serial path
// reaches COM1 through COM5, which Wine's own serial devices do not serve, so
// it ends in the failure box naming both.
TEST_F(Aliases, DefinedAtStartAndUsedBySerialTests)
{
    Fifo lpt1(scratch() / "lpt1");
    standIn("lpt1", lpt1.path());
    WindowsProgram tester(desktop(), px9testerExe(), scratch(), {{"WINEDEBUG", "-all,trace+msgbox"}});
    ASSERT_TRUE(tester.showsWindow());

    const CommandResult seen = runCommand(
        underWine({(windowsBin() / "px9_query_dos_devices.exe").string(), "COM5", "COM6", "COM7", "COM8"}), {}, 60s);
    EXPECT_EQ(seen.out,
              "COM5=\\Device\\Serial0\nCOM6=\\Device\\Serial1\nCOM7=\\Device\\Serial2\nCOM8=\\Device\\Serial3\n");

    tester.click("Option2");
    tester.click("Command3");
    const std::string expected = printStream(kDefaultLine, 1);
    EXPECT_EQ(hexBytes(receiveStream(lpt1, expected.size())), hexBytes(expected));

    tester.click("Option1");
    tester.click("Command1");
    const auto box = tester.waitForWindow("px9tester");
    ASSERT_TRUE(box) << tester.errorOutput();
    EXPECT_NE(tester.errorOutput().find("COM1 (COM5 \u2192 "), std::string::npos) << tester.errorOutput();
    desktop().press(*box, {"Return"});
    EXPECT_TRUE(tester.exitsWith(1));
}

} // namespace
