// Where a port list's name leads on Windows, as the port controls'
// tooltips say it: through px9tester's alias, to what the system's DOS
// device namespace holds for the name. The test prefix has COM1-COM4.
#include "AliasTable.h"
#include "PortDirections.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;

struct DirectionRow {
    std::string name;
    int serialOffset;
    PortList list;
    std::string text;
    std::string says;
};

class WindowsPortDirections : public testing::TestWithParam<DirectionRow> {
protected:
    static void SetUpTestSuite() { defineAliases(DosDevices::forCurrentUser()); }
};

TEST_P(WindowsPortDirections, Describe)
{
    const DirectionRow& row = GetParam();
    const PortDirections directions(PrinterPorts{DosDevices::forCurrentUser(), row.serialOffset});
    EXPECT_EQ(directions.describe(row.list, row.text), row.says);
    EXPECT_TRUE(directions.connectMenu(row.list, row.text).title.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, WindowsPortDirections,
    testing::Values(
        DirectionRow{"ComPort", 0, PortList::Serial, "COM3", "COM3 \u2192 \\Device\\Serial2"},
        DirectionRow{"ThroughTheAlias", 4, PortList::Serial, "COM1", "COM1 \u2192 COM5 \u2192 \\Device\\Serial0"},
        DirectionRow{"NotAPortName", 0, PortList::Serial, "com1", "not a port name: the tests send nothing"},
        DirectionRow{"NoSuchPrinterPort", 0, PortList::Parallel, "LPT3", "not a port name: the tests send nothing"}),
    px9test::rowName);

} // namespace
