// The port list's menu as the operator meets it under a real X server: a
// right-click on the list's arrow opens "Connect COM1 to" as one on its text
// does, its entries connect the name, and "Other device..." reaches a device
// the machine's discovery does not know.
#include "TesterSession.h"

#include <thread>

namespace fs = std::filesystem;

namespace {

class PortMenuOnScreenTest : public DesktopTest {};

// "Connect COM1 to", then from its first entry one step up wraps round to
// "Default device", the last: COM1 is then linked to /dev/ttyS0 again.
TEST_F(PortMenuOnScreenTest, TheListsArrowOpensTheConnectMenu)
{
    const fs::path com1 = scratch_.deviceFolder() / "com1";
    scratch_.link("com1", "/nonexistent/elsewhere");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.rightClickNearRightEdge("Port", 5);
    tester.pressHere({"Down", "Right", "Up", "Return"});
    for (int wait = 0; wait < 50 && fs::read_symlink(com1) != "/dev/ttyS0"; ++wait)
        std::this_thread::sleep_for(100ms);
    EXPECT_EQ(fs::read_symlink(com1).string(), "/dev/ttyS0") << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

// A port of a plug-in card that discovery does not know (/dev/ttyXR0, a FIFO
// of the test's in a /dev of the program's own), chosen in the file dialog
// of "Other device...": COM1 then leads there and the drawer test reaches it.
TEST_F(PortMenuOnScreenTest, OtherDeviceConnectsANodeTheMenuCannotOffer)
{
    if (const auto reason = standInUnavailable(px9testerBuild()))
        GTEST_SKIP() << *reason;
    Fifo card(scratch_.path() / "card-port");
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path(), DeviceStandIns{{"ttyXR0", card.path().string()}});
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.rightClick("Port");
    // "Other device...", "Network printer..." and "Default device" close the
    // submenu: from its first entry, three steps up wrap round to the first
    // of them.
    tester.pressHere({"Down", "Right", "Up", "Up", "Up", "Return"});
    const auto dialog = tester.waitForWindow("Device for COM1");
    ASSERT_TRUE(dialog) << tester.errorOutput();
    tester.typeIn(*dialog, "/dev/ttyXR0");
    // The first Return may only take the file name's completion; a second
    // one reaches the window, where Return starts nothing.
    tester.pressIn(*dialog, {"Return"});
    std::this_thread::sleep_for(300ms);
    tester.pressHere({"Return"});
    const fs::path com1 = scratch_.deviceFolder() / "com1";
    for (int wait = 0; wait < 50 && !fs::is_symlink(com1); ++wait)
        std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(fs::is_symlink(com1)) << tester.errorOutput();
    EXPECT_EQ(fs::read_symlink(com1).string(), "/dev/ttyXR0");
    tester.click("Command1");
    EXPECT_EQ(hexBytes(receiveStream(card, drawerStream().size())), hexBytes(drawerStream())) << tester.errorOutput();
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

} // namespace
