// The port inventory as Windows itself lists it, here Wine with the test
// prefix of scripts/wine-prefix.sh (COM1-COM4 and LPT1-LPT2 defined, COM9
// free). The tooltips worked out from it: SystemPortGuideTest.
#include "SystemPortInventory.h"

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
}

TEST(SystemPortInventory, ListsTheSerialPortsOfTheRegistry)
{
    const auto ports = SystemPortInventory().serialPorts();
    for (int n = 0; n < 4; ++n)
        EXPECT_THAT(ports, Contains(AllOf(Field(&SerialCommEntry::devicePath, "\\Device\\Serial" + std::to_string(n)),
                                          Field(&SerialCommEntry::portName, "COM" + std::to_string(n + 1)))));
}

// A name defined as px9tester defines its aliases (a raw kernel path), and
// taken away again.
TEST(SystemPortInventory, SeesANameOnceDefined)
{
    const SystemPortInventory inventory;
    ASSERT_EQ(inventory.dosDeviceTarget("COM9"), std::nullopt);
    ASSERT_TRUE(DefineDosDeviceA(DDD_RAW_TARGET_PATH, "COM9", "\\Device\\Serial3"));
    const auto defined = inventory.dosDeviceTarget("COM9");
    DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, "COM9",
                     "\\Device\\Serial3");
    EXPECT_EQ(defined, "\\Device\\Serial3");
    EXPECT_EQ(inventory.dosDeviceTarget("COM9"), std::nullopt);
}

} // namespace
