// A program started where it cannot reach a graphical desktop says so in one
// plain line, in the operator's language, and ends with status 1, instead of
// the toolkit's warnings and its advice to reinstall.
#include "TestRows.h"
#include "TesterSession.h"

#include <fstream>
#include <sstream>

namespace {

using px9test::PrintTo;

struct NoDisplayRow {
    std::string name;
    const Build* build;
    Environment environment;  // on top of the test's own
    std::string expected;     // the whole line, without its line break
};

class NoDisplayTest : public ::testing::TestWithParam<NoDisplayRow> {};

TEST_P(NoDisplayTest, SaysSoInOnePlainLineAndEndsWithOne)
{
    const NoDisplayRow& row = GetParam();
    ScratchConfigHome scratch;
    const std::filesystem::path errors = scratch.path() / "stderr";
    ChildProcess program({row.build->program}, row.environment, {}, errors);
    ASSERT_TRUE(program.waitForExit(20s));
    EXPECT_TRUE(program.exitedWith(1)) << program.describeEnd();
    std::stringstream text;
    text << std::ifstream(errors).rdbuf();
    EXPECT_EQ(text.str(), row.expected + "\n");
}

const Environment kNoDesktop{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}, {"LC_ALL", "C.UTF-8"}};

Environment with(Environment environment, const Environment& changes)
{
    for (const auto& [name, value] : changes)
        environment[name] = value;
    return environment;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, NoDisplayTest,
    ::testing::Values(
        NoDisplayRow{"NoneSet", &px9tester9xBuild(), kNoDesktop,
                     "px9tester9x needs a graphical desktop and cannot reach one (neither DISPLAY nor WAYLAND_DISPLAY "
                     "is set). Start it from a desktop session."},
        // An X display nobody serves: the toolkit itself fails to open it.
        NoDisplayRow{"Unreachable", &px9testerBuild(), with(kNoDesktop, {{"DISPLAY", ":4711"}}),
                     "px9tester needs a graphical desktop and cannot reach one (DISPLAY=:4711). Start it from a "
                     "desktop session."},
        NoDisplayRow{"UnreachableChosenPlatform", &px9tester9xBuild(),
                     with(kNoDesktop, {{"DISPLAY", ":4711"}, {"QT_QPA_PLATFORM", "xcb"}}),
                     "px9tester9x needs a graphical desktop and cannot reach one (DISPLAY=:4711, "
                     "QT_QPA_PLATFORM=xcb). Start it from a desktop session."},
        NoDisplayRow{"ChineseLocale", &px9tester9xBuild(), with(kNoDesktop, {{"LC_ALL", "zh_CN.UTF-8"}}),
                     "px9tester9x 需要图形桌面，但无法连接到图形桌面（DISPLAY 和 WAYLAND_DISPLAY 均未设置）。请在桌面"
                     "会话中启动它。"}),
    px9test::rowName);

} // namespace
