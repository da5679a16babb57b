// The Windows programs' port connections under Wine: a name connected from
// the port menu (kept in HKEY_CURRENT_USER\Software\Kestrova\PX9
// Tester\Ports) leads to a network printer of the test's own on loopback or
// to another serial port (Wine's COM7, a raw pseudo-terminal); the choice
// outlives the program; px9tester's COM1 stays on its alias.
#include "LoopbackPrinter.h"
#include "PrinterStreams.h"
#include "TestDevices.h"
#include "WineSession.h"

#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kChoicesKey = "HKCU\\Software\\Kestrova\\PX9 Tester\\Ports";

class PortChoices : public WineTest {
protected:
    void TearDown() override
    {
        // A skipped test (no Windows build or display) has no Wine to ask.
        if (IsSkipped())
            return WineTest::TearDown();
        runCommand(underWine({"reg", "delete", kChoicesKey, "/f"}), {{"DISPLAY", desktop().display()}}, 60s);
        if (!winePorts_.empty()) {
            for (const std::string& name : winePorts_)
                runCommand(underWine({"reg", "delete", "HKLM\\Software\\Wine\\Ports", "/v", name, "/f"}),
                           {{"DISPLAY", desktop().display()}}, 60s);
            restartWineServer();
        }
        WineTest::TearDown();
    }

    // What the port menu keeps, set as it keeps it.
    void choose(const std::string& name, const std::string& choice)
    {
        ASSERT_TRUE(runCommand(underWine({"reg", "add", kChoicesKey, "/v", name, "/t", "REG_SZ", "/d", choice, "/f"}),
                               {{"DISPLAY", desktop().display()}}, 60s)
                        .succeeded());
    }

    std::string stored(const std::string& name)
    {
        return runCommand(underWine({"reg", "query", kChoicesKey, "/v", name}), {{"DISPLAY", desktop().display()}}, 60s).out;
    }

    // A serial port of the prefix beyond COM1-COM4, at target.
    void addWinePort(const std::string& name, const fs::path& target)
    {
        ASSERT_TRUE(runCommand(underWine({"reg", "add", "HKLM\\Software\\Wine\\Ports", "/v", name, "/t", "REG_SZ",
                                          "/d", target.string(), "/f"}),
                               {{"DISPLAY", desktop().display()}}, 60s)
                        .succeeded());
        winePorts_.push_back(name);
        restartWineServer();
    }

    // The box of a failure, dismissed; the program then ends with status 1.
    void expectFailureBox(WindowsProgram& tester, const std::string& title, const std::string& part)
    {
        const auto box = tester.waitForWindow(title, 30s);
        ASSERT_TRUE(box) << tester.errorOutput();
        EXPECT_NE(tester.errorOutput().find(part), std::string::npos) << tester.errorOutput();
        desktop().press(*box, {"Return"});
        EXPECT_TRUE(tester.exitsWith(1));
    }

private:
    static void restartWineServer()
    {
        runCommand(underWine({"--", "wineserver", "-k"}), {}, 60s);
        runCommand(underWine({"--", "wineserver", "-w"}), {}, 60s);
    }

    std::vector<std::string> winePorts_;
};

// Right-click on LPort, Connect LPT2 to, Network printer...: host and port.
// The choice is kept, and the next start of the program prints there.
TEST_F(PortChoices, NetworkPrinterFromTheMenuSurvivesARestart)
{
    LoopbackPrinter printer;
    {
        WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
        ASSERT_TRUE(tester.showsWindow());
        tester.click("Option2");
        tester.typeInto("LPort", "LPT2");
        tester.rightClick("LPort");
        std::this_thread::sleep_for(500ms);
        // Connect LPT2 to > (Printer, Network printer...)
        desktop().pressHere({"Down", "Right", "Down", "Return"});
        const auto dialog = tester.waitForWindow("Network printer");
        ASSERT_TRUE(dialog) << tester.errorOutput();
        desktop().type(*dialog, "127.0.0.1");
        desktop().press(*dialog, {"Tab", "ctrl+a"});
        desktop().type(*dialog, std::to_string(printer.port()));
        desktop().press(*dialog, {"Return"});
        for (int i = 0; i < 50 && stored("LPT2").find("socket://") == std::string::npos; ++i)
            std::this_thread::sleep_for(200ms);
        EXPECT_NE(stored("LPT2").find(printer.address()), std::string::npos) << stored("LPT2");
        tester.click("Command5");
        EXPECT_TRUE(tester.exitsWith(0));
    }
    WindowsProgram again(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(again.showsWindow());
    again.click("Option2");
    again.typeInto("LPort", "LPT2");
    again.click("Command1");
    EXPECT_EQ(hexBytes(printer.received(20s)), hexBytes(drawerStream()));
    again.click("Command5");
    EXPECT_TRUE(again.exitsWith(0));
}

// A printer that takes the connection and closes it unread has printed
// nothing: the failure box, then status 1.
TEST_F(PortChoices, NetworkPrinterThatClosesUnreadIsAFailure)
{
    LoopbackPrinter printer(LoopbackPrinter::Reading::Nothing);
    choose("LPT2", printer.address());
    WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option2");
    tester.typeInto("LPort", "LPT2");
    tester.click("Command3");
    expectFailureBox(tester, "px9tester9x", "LPT2 (socket://127.0.0.1:" + std::to_string(printer.port()) + ")");
}

// px9tester9x's COM1 connected to COM7 writes there; px9tester's COM1 goes
// through its alias COM5 whatever px9tester9x's COM1 leads to.
TEST_F(PortChoices, Com1ConnectedToCom7)
{
    PseudoTerminal com7;
    makeRaw(com7.slave());
    standIn("com7", com7.slavePath());
    choose("COM1", "COM7");
    // Last: the Wine server starts again, and the programs start after it.
    addWinePort("COM7", fs::path(std::getenv("WINEPREFIX")) / "ports" / "com7");
    {
        WindowsProgram tester(desktop(), px9tester9xExe(), scratch());
        ASSERT_TRUE(tester.showsWindow());
        tester.click("Option1");
        tester.typeInto("Port", "COM1");
        tester.click("Command1");
        EXPECT_EQ(hexBytes(receiveStream(com7, drawerStream().size())), hexBytes(drawerStream()));
        tester.click("Command5");
        EXPECT_TRUE(tester.exitsWith(0));
    }
    WindowsProgram series(desktop(), px9testerExe(), scratch());
    ASSERT_TRUE(series.showsWindow());
    series.click("Option1");
    series.typeInto("Port", "COM1");
    series.click("Command1");
    expectFailureBox(series, "px9tester", "COM1 (COM5 \u2192 ");
    EXPECT_EQ(com7.readAvailable(300ms), "");
}

} // namespace
