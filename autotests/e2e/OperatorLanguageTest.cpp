// The operator's language as the real program picks it: started in a Chinese
// locale, a failure's report (the box and stderr) is in Simplified Chinese
// with the device's name and path as they are; the other failure tests run
// in an English locale and read English.
#include "TesterSession.h"

namespace {

class OperatorLanguageTest : public DesktopTest {};

TEST_F(OperatorLanguageTest, ChineseLocaleReportsAFailureInChinese)
{
    // zh_CN.UTF-8 as a shop's machine has it, compiled for this run alone
    // (glibc's LOCPATH): without it the C library falls back to the C
    // locale, and the window's title no longer reaches X as UTF-8.
    const std::string locales = (scratch_.path() / "locales").string();
    std::filesystem::create_directory(locales);
    const CommandResult compiled =
        runCommand({"localedef", "-i", "zh_CN", "-f", "UTF-8", locales + "/zh_CN.UTF-8"}, {}, 60s);
    ASSERT_TRUE(compiled.succeeded()) << "localedef (Debian package locales): " << compiled.out;

    const std::string missing = (scratch_.path() / "unplugged" / "com1").string();
    scratch_.link("com1", missing);
    const Build& build = px9tester9xBuild();
    TesterSession tester(desktop(), build, scratch_.path(), std::string(),
                         {{"LOCPATH", locales}, {"LC_ALL", "zh_CN.UTF-8"}});
    ASSERT_TRUE(tester.showsWindow());
    tester.click("Option1");
    tester.click("Command1");

    const auto box = tester.waitForMessageBox(build.deliverable.name);
    ASSERT_TRUE(box) << "no failure box; stderr: " << tester.errorOutput();
    tester.dismissMessageBox(*box);
    EXPECT_TRUE(tester.exitsWith(1));
    const std::string stderrText = tester.errorOutput();
    for (const std::string& part :
         std::vector<std::string>{build.deliverable.name + ": 钱箱测试失败。\n\n无法打开 COM1（" + missing + "）：",
          "请接上打印机，或将 COM1 连接到打印机所接的设备：在窗口中右键单击端口列表，选择“将 COM1 连接到”。"})
        EXPECT_NE(stderrText.find(part), std::string::npos) << "\"" << part << "\" not in: " << stderrText;
}

} // namespace
