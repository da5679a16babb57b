// The port list's menu as the operator meets it under a real X server: a
// right-click on the list's arrow opens "Connect COM1 to" as one on its text
// does, and its entries connect the name.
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

} // namespace
