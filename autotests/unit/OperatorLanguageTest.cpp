// The operator's language: under a Chinese locale the failure texts, their
// hints and the port tooltips come out in Simplified Chinese, with the device
// names, paths and numbers in them as they are; under any other locale, and
// once the language is gone again, in English.
#include "DeviceError.h"
#include "DeviceFolder.h"
#include "OperatorLanguage.h"
#include "SystemPortGuide.h"
#include "TestDevices.h"
#include "TestRows.h"
#include "Translation.h"
#include "WindowModel.h"

#include <QCoreApplication>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;
using testing::EndsWith;
using testing::StartsWith;

struct LanguageRow {
    std::string name;
    QLocale locale;
    bool chinese;
};

class OperatorLanguageTest : public testing::TestWithParam<LanguageRow> {
protected:
    // Text in the language of the row.
    std::string expected(const std::string& chinese, const std::string& english) const
    {
        return GetParam().chinese ? chinese : english;
    }

    ScratchConfigHome scratch_;
};

TEST_P(OperatorLanguageTest, FailureTextsFollowTheLocale)
{
    const OperatorLanguage language(GetParam().locale);
    EXPECT_EQ(language.translated(), GetParam().chinese);

    // A whole sentence around the name and path.
    EXPECT_EQ(describeDeviceFailure(DeviceStep::Open, HostDevice{"com2", "/dev/ttyUSB7", PortKind::Serial, "", std::nullopt}, EBUSY),
              expected("无法打开 COM2（/dev/ttyUSB7）：该端口正被其他程序占用。请关闭该程序（终端、调制解调器管理程序"
                       "或打印后台程序）后重试。",
                       "Could not open COM2 (/dev/ttyUSB7): The port is in use by another program. Close the other "
                       "program (a terminal, a modem manager or a print spooler) and try again."));

    // Four places filled in, one of them twice in the translation's order; a
    // path holding "%2" is shown as it is, not filled in again.
    const std::string folder = "/run/user/1000/px9-%2";
    HostDevice device{"lpt1:", "/dev/lp0", PortKind::Parallel, folder, std::nullopt};
    device.folderProblem = FolderProblem{FolderProblem::Kind::WritableByOthers, folder, 0, 0777, 0, ""};
    const std::string text = describeFolderProblem(device);
    EXPECT_THAT(text, StartsWith(expected("无法打开 LPT1（/dev/lp0）：设备名文件夹 " + folder + " 不可信：用户组或其他"
                                          "用户可以写入 " + folder + "（权限 0777）。",
                                          "Could not open LPT1 (/dev/lp0): The device-name folder " + folder
                                              + " is not trusted: group or others may write into " + folder
                                              + " (mode 0777).")));
    EXPECT_THAT(text, EndsWith(expected("：chmod go-w '" + folder + "'", ": chmod go-w '" + folder + "'")));

    // The failure rule's report: the action's title, then the failure.
    WindowModel model;
    std::string report;
    model.setFailureHandler([&report](const std::string& message) { report = message; });
    model.attachCashDrawerTest(
        [](WindowModel&) { throwDeviceFailure(DeviceStep::Write, {"com1", "/dev/ttyS0", PortKind::Serial, "", std::nullopt}, ENOSPC); });
    model.clickOption1();
    model.clickCommand1();
    EXPECT_EQ(report, expected("钱箱测试失败。\n\n无法写入 COM1（/dev/ttyS0）：", "Cash drawer test failed.\n\nCould "
                               "not write to COM1 (/dev/ttyS0): ") + std::strerror(ENOSPC) + expected("。", "."));
}

TEST_P(OperatorLanguageTest, PortTooltipsAndMenuFollowTheLocale)
{
    const OperatorLanguage language(GetParam().locale);
    const std::string gone = (scratch_.path() / "gone").string();
    scratch_.link("com5", gone);

    // px9tester: its COM1 is com5, which leads nowhere, and cannot be connected elsewhere.
    const PrinterPorts px9tester{DeviceFolder::forCurrentUser(), 4};
    const SystemPortGuide guide(px9tester, DeviceDiscovery(scratch_.path() / "sys", scratch_.path() / "dev"));
    EXPECT_EQ(guide.describe(PortList::Serial, "COM1"),
              "COM1 \u2192 com5 \u2192 " + gone
                  + expected("：不存在\n本程序在启动时和每次打印测试时都会把 COM5 至 COM8 重新设为 /dev/ttyS0 至 "
                             "/dev/ttyS3，因此只能使用本机的前四个串口。",
                             ": not present\nThis program sets COM5 to COM8 back to /dev/ttyS0 to /dev/ttyS3 at "
                             "start-up and at every print test, so it reaches only the machine's first four serial "
                             "ports."));
    EXPECT_EQ(guide.describe(PortList::Serial, "COM9x"),
              expected("不是端口名：测试不会发送任何数据", "not a port name: the tests send nothing"));

    const PrinterPorts px9tester9x{DeviceFolder::forCurrentUser(), 0};
    const SystemPortGuide guide9x(px9tester9x, DeviceDiscovery(scratch_.path() / "sys", scratch_.path() / "dev"));
    EXPECT_EQ(guide9x.connectMenu(PortList::Parallel, "LPT2").title, expected("将 LPT2 连接到", "Connect LPT2 to"));
}

INSTANTIATE_TEST_SUITE_P(Locales, OperatorLanguageTest,
                         testing::Values(LanguageRow{"zh_CN", QLocale(QLocale::Chinese, QLocale::China), true},
                                         LanguageRow{"zh_TW", QLocale(QLocale::Chinese, QLocale::Taiwan), false},
                                         LanguageRow{"en_US", QLocale(QLocale::English, QLocale::UnitedStates), false},
                                         LanguageRow{"C", QLocale::c(), false}),
                         px9test::rowName);

TEST(OperatorLanguageEnd, RestoresEnglish)
{
    {
        const OperatorLanguage chinese(QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_EQ(translate("DeviceError", "The printer is out of paper: load paper and try again."),
                  "打印机缺纸：请装纸后重试。");
    }
    EXPECT_EQ(translate("DeviceError", "The printer is out of paper: load paper and try again."),
              "The printer is out of paper: load paper and try again.");
    EXPECT_EQ(QCoreApplication::translate("PortMenu", "Default device"), QStringLiteral("Default device"));
}

} // namespace
