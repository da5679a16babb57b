// What a serial line runs at against what was asked: every setting a driver
// may quietly leave as it was is named, and only those. Both platforms'
// port files read their line back into the same form, so this table holds
// for Linux and for Windows.
#include "LineCheck.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using px9test::PrintTo;

const LineSettings kWanted{19200, 'E', 7, 2, Handshake::RtsCtsXOnXOff};

// The line running exactly as kWanted asks.
LineReadBack asAsked()
{
    LineReadBack line;
    line.bitsPerSecond = 19200;
    line.parity = 'E';
    line.dataBits = 7;
    line.stopBits = 2;
    line.ctsFlow = true;
    line.xOffStopsOutput = true;
    line.xOffSentWhenFull = true;
    return line;
}

struct LineRow {
    std::string name;
    std::function<void(LineReadBack&)> driverLeaves;  // what the port did not take
    std::string named;                                // "": nothing to name
};

class LineReadBackCompared : public testing::TestWithParam<LineRow> {};

TEST_P(LineReadBackCompared, NamesEverySettingNotTaken)
{
    LineReadBack got = asAsked();
    GetParam().driverLeaves(got);
    EXPECT_EQ(lineDifferences(kWanted, got), GetParam().named);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LineReadBackCompared,
    testing::Values(
        LineRow{"AllTaken", [](LineReadBack&) {}, ""},
        LineRow{"SpeedRounded", [](LineReadBack& l) { l.bitsPerSecond = 19231; }, "speed 19200 bits per second"},
        LineRow{"SpeedsApart", [](LineReadBack& l) { l.bitsPerSecond = 0; }, "speed 19200 bits per second"},
        LineRow{"DataBits", [](LineReadBack& l) { l.dataBits = 8; }, "7 data bits"},
        LineRow{"NoParity", [](LineReadBack& l) { l.parity = 'N'; }, "parity E"},
        LineRow{"SpaceParity", [](LineReadBack& l) { l.parity = 'S'; }, "parity E"},
        LineRow{"OneAndAHalfStopBits", [](LineReadBack& l) { l.stopBits = 0; }, "2 stop bits"},
        LineRow{"NoCtsFlow", [](LineReadBack& l) { l.ctsFlow = false; }, "RTS/CTS handshake on"},
        // XON/XOFF half set is not the handshake asked for.
        LineRow{"XOffOnlyStopsOutput", [](LineReadBack& l) { l.xOffSentWhenFull = false; }, "XON/XOFF on"},
        LineRow{"OutputChanged", [](LineReadBack& l) { l.rawOutput = false; }, "raw output"},
        LineRow{"Several",
                [](LineReadBack& l) {
                    l.parity = 'N';
                    l.xOffStopsOutput = false;
                },
                "parity E; XON/XOFF on"}),
    px9test::rowName);

// A handshake asked off must be off in both directions.
TEST(LineReadBackCompared, AHandshakeLeftOnIsNamed)
{
    const LineSettings none{9600, 'N', 8, 1, Handshake::None};
    LineReadBack got;
    got.bitsPerSecond = 9600;
    got.xOffSentWhenFull = true;
    EXPECT_EQ(lineDifferences(none, got), "XON/XOFF off");
    got.xOffSentWhenFull = false;
    got.ctsFlow = true;
    EXPECT_EQ(lineDifferences(none, got), "RTS/CTS handshake off");
}

} // namespace
