// The port inventory as Windows itself lists it, here Wine with the test
// prefix of scripts/wine-prefix.sh (COM1-COM4 and LPT1-LPT2 defined, COM5-COM8
// free), and the tooltips worked out from it.
#include "SystemPortInventory.h"
#include "WindowsPortDirections.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

namespace {

using testing::AllOf;
using testing::Contains;
using testing::Field;

TEST(SystemPortInventory, ReadsWhatTheNamesStandFor)
{
    const SystemPortInventory inventory;
    EXPECT_EQ(inventory.dosDeviceTarget("COM1"), "\\Device\\Serial0");
    EXPECT_EQ(inventory.dosDeviceTarget("COM4"), "\\Device\\Serial3");
    EXPECT_EQ(inventory.dosDeviceTarget("LPT2"), "\\Device\\Parallel1");
    EXPECT_EQ(inventory.dosDeviceTarget("COM9"), std::nullopt);
}

TEST(SystemPortInventory, ListsTheSerialPortsOfTheRegistry)
{
    const auto ports = SystemPortInventory().serialPorts();
    for (int n = 0; n < 4; ++n)
        EXPECT_THAT(ports, Contains(AllOf(Field(&SerialCommEntry::devicePath, "\\Device\\Serial" + std::to_string(n)),
                                          Field(&SerialCommEntry::portName, "COM" + std::to_string(n + 1)))));
}

// px9tester's alias step, defined as the program defines it, and taken away
// again so that the other tests find COM8 free.
TEST(SystemPortInventory, SeesAnAliasAndTheGuideFollowsIt)
{
    const SystemPortInventory inventory;
    ASSERT_TRUE(DefineDosDeviceA(DDD_RAW_TARGET_PATH, "COM8", "\\Device\\Serial3"));
    const auto alias = inventory.dosDeviceTarget("COM8");
    const std::string tooltip = WindowsPortDirections(4, inventory).describe(PortList::Serial, "COM4");
    DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, "COM8",
                     "\\Device\\Serial3");
    EXPECT_EQ(alias, "\\Device\\Serial3");
    EXPECT_THAT(tooltip, testing::StartsWith("COM4 \u2192 COM8 \u2192 \\Device\\Serial3 (COM4)\n"));
    EXPECT_EQ(inventory.dosDeviceTarget("COM8"), std::nullopt);
}

TEST(SystemPortInventory, GuideOfPx9tester9x)
{
    const SystemPortInventory inventory;
    const WindowsPortDirections guide(0, inventory);
    EXPECT_EQ(guide.describe(PortList::Serial, "COM2"), "COM2 \u2192 \\Device\\Serial1");
    EXPECT_EQ(guide.describe(PortList::Parallel, "LPT1"), "LPT1 \u2192 \\Device\\Parallel0");
}

} // namespace
