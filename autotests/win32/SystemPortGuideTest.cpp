// Where a port list's name leads on Windows, as the port controls'
// tooltips say it in their first line: through px9tester's alias, to what
// the system's DOS device namespace holds for the name and the port the
// registry lists there. The test prefix has COM1-COM4 and LPT1-LPT2, and
// SetupAPI knows no friendly names for them. The wording of every case is
// checked against made-up computers in WindowsPortGuideTest.
#include "AliasTable.h"
#include "SystemPortGuide.h"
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

class DirectionsOnThisComputer : public testing::TestWithParam<DirectionRow> {
protected:
    static void SetUpTestSuite() { defineAliases(DosDevices::forCurrentUser()); }
};

TEST_P(DirectionsOnThisComputer, Describe)
{
    const DirectionRow& row = GetParam();
    const SystemPortGuide directions(PrinterPorts{DosDevices::forCurrentUser(), row.serialOffset});
    const std::string says = directions.describe(row.list, row.text);
    EXPECT_EQ(says.substr(0, says.find('\n')), row.says);
    // px9tester9x's COM names and both programs' LPT names can be connected;
    // px9tester's COM names stay on its aliases.
    const bool connectable = row.says.find("not a port name") == std::string::npos
        && !(row.list == PortList::Serial && row.serialOffset != 0);
    EXPECT_EQ(directions.connectMenu(row.list, row.text).title, connectable ? "Connect " + row.text + " to" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Names, DirectionsOnThisComputer,
    testing::Values(
        DirectionRow{"ComPort", 0, PortList::Serial, "COM3", "COM3 \u2192 \\Device\\Serial2"},
        DirectionRow{"ThroughTheAlias", 4, PortList::Serial, "COM1",
                     "COM1 \u2192 COM5 \u2192 \\Device\\Serial0 (COM1)"},
        DirectionRow{"PrinterPort", 0, PortList::Parallel, "LPT2", "LPT2 \u2192 \\Device\\Parallel1"},
        DirectionRow{"NotAPortName", 0, PortList::Serial, "com1", "not a port name: the tests send nothing"},
        DirectionRow{"NoSuchPrinterPort", 0, PortList::Parallel, "LPT3", "not a port name: the tests send nothing"}),
    px9test::rowName);

} // namespace
