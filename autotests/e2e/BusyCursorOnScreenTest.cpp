// A busy window looks busy under a real X server: while a print test waits
// on a port that takes no more data, the pointer over the window is the busy
// cursor, and once the test ends it is the ordinary one again.
#include "PointerPicture.h"
#include "TesterSession.h"

#include <thread>

namespace {

class BusyCursorOnScreenTest : public DesktopTest {};

TEST_F(BusyCursorOnScreenTest, APrintTestWaitingOnItsPortShowsTheBusyCursor)
{
    PseudoTerminal com1;  // read only until the print has begun: the program then waits on it
    scratch_.link("com1", com1.slavePath());
    TesterSession tester(desktop(), px9tester9xBuild(), scratch_.path());
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.typeInto("Turn", "3000");
    tester.click("Han");  // the pointer rests on the window, away from any control
    std::this_thread::sleep_for(200ms);
    const std::string idle = pointerPicture(desktop().display());

    tester.click("Command3");
    ASSERT_EQ(com1.readExactly(1000).size(), 1000u) << tester.errorOutput();
    std::this_thread::sleep_for(300ms);
    const std::string busy = pointerPicture(desktop().display());
    EXPECT_NE(busy, idle) << "the pointer did not change while the test waited";

    com1.readAvailable(500ms);  // the rest of the print: the test ends
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(pointerPicture(desktop().display()), idle) << "the busy cursor stayed after the test";
    tester.click("Command5");
    EXPECT_TRUE(tester.exitsWith(0));
}

} // namespace
