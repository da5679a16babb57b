// The print test from the window's state to the bytes on the device.
#include "DrawerKick.h"
#include "Cp936.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "PrinterStreams.h"
#include "PrintJob.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <termios.h>

#include <thread>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

using px9test::PrintTo;

// A window on com2 and lpt1, each a device of the test's own.
class PrintStreamTest : public testing::Test {
protected:
    // The links are made before the window loads, so com2 leads to the pseudo-terminal and lpt1 to
    // the FIFO, both devices of this test.
    PrintStreamTest()
    {
        scratch.link("com2", serialPort.slavePath());
        scratch.link("lpt1", printerPort.path());
        window.load();
    }

    void chooseSerial()
    {
        window.clickOption1();
        window.editText(window.Port, "COM2");
    }

    void run(int offset = 0)
    {
        // The same offset goes into the request and into the ports, so the aliases the ports set
        // up and the port the request names agree.
        runPrintTest(requestFrom(window, offset), PrinterPorts{DeviceFolder::forCurrentUser(), offset, 2s}, control);
    }


    // Members are built in this order, and printerPort uses scratch.path(), so scratch must stay
    // declared before it.
    ScratchConfigHome scratch;
    PseudoTerminal serialPort;
    Fifo printerPort{scratch.path() / "lp0"};
    WindowModel window;
    MSComm control{DeviceFolder::forCurrentUser(), 2s};
};

// count is the text typed into Turn and lines the number of lines it must give: "2.5" gives 2 and
// "3.5" gives 4 (halves go to the even number), " 7 " gives 7, and "0" or "-5" give 0.
struct StreamCase {
    std::string name;
    bool serial;
    std::string count;
    std::string text;
    int lines;
};

class PrintStreamRowTest : public PrintStreamTest, public testing::WithParamInterface<StreamCase> {};

TEST_P(PrintStreamRowTest, LinesThenFeed)
{
    const StreamCase& c = GetParam();
    if (c.serial)
        chooseSerial();
    else
        window.clickOption2();
    window.editText(window.Turn, c.count);
    window.editText(window.Prin, c.text);
    run();
    // The text is sent in CP936, and only the chosen port gets bytes; the other must read empty.
    const std::string expected = printStream(encodeCp936(c.text), c.lines);
    EXPECT_EQ(serialPort.readAvailable(), c.serial ? expected : "");
    EXPECT_EQ(printerPort.readAvailable(), c.serial ? "" : expected);
}

const std::string kDefaultText = "Welcome for you to use our products";
const std::string kChinese = "欢迎使用Kestrova有限公司打印机";
const std::string kMixed = "价格：￥12.50，谢谢！€ 😀";

INSTANTIATE_TEST_SUITE_P(
    CountsAndTexts, PrintStreamRowTest,
    testing::Values(StreamCase{"SerialDefault", true, "1", kDefaultText, 1},
                    StreamCase{"ParallelDefault", false, "1", kDefaultText, 1},
                    StreamCase{"SerialTwentyChinese", true, "20", kChinese, 20},
                    StreamCase{"ParallelTwentyChinese", false, "20", kChinese, 20},
                    StreamCase{"SerialPunctuationAndMissing", true, "3", kMixed, 3},
                    StreamCase{"ParallelPunctuationAndMissing", false, "3", kMixed, 3},
                    StreamCase{"SerialZero", true, "0", kDefaultText, 0},
                    StreamCase{"ParallelNegative", false, "-5", kDefaultText, 0},
                    StreamCase{"HalfRoundsDown", true, "2.5", kDefaultText, 2},
                    StreamCase{"HalfRoundsUp", false, "3.5", kDefaultText, 4},
                    StreamCase{"Blanks", true, " 7 ", kDefaultText, 7},
                    StreamCase{"EmptyLine", false, "2", "", 2}),
    px9test::rowName);

// One line of the default text on the parallel port is exactly its 35 bytes followed by seven line
// feeds.
TEST_F(PrintStreamTest, DefaultTextIs35BytesAndSevenLineFeeds)
{
    window.clickOption2();
    run();
    EXPECT_EQ(printerPort.readAvailable(), kDefaultText + std::string(7, '\n'));
    ASSERT_EQ(kDefaultText.size(), 35u);
}

// Run on the parallel port: the aliases point at the machine's own serial
// devices, which no test opens.
TEST_F(PrintStreamTest, AliasesAreDefinedAgainOnEveryPrintTest)
{
    // com7 is deleted first, so finding it again proves run(4) makes the aliases anew; with offset
    // 4, com6 leads to /dev/ttyS1 and com7 to /dev/ttyS2.
    std::filesystem::remove(scratch.deviceFolder() / "com7");
    window.clickOption2();
    run(4);
    EXPECT_EQ(std::filesystem::read_symlink(scratch.deviceFolder() / "com7"), "/dev/ttyS2");
    EXPECT_EQ(std::filesystem::read_symlink(scratch.deviceFolder() / "com6"), "/dev/ttyS1");
    EXPECT_EQ(printerPort.readAvailable(), printStream(kDefaultText, 1));
}

TEST_F(PrintStreamTest, HandshakeOnlyWhenHandIsEnabledAndSelected)
{
    // Choosing the serial port alone gives no handshake; RtsCts needs Hand clicked.
    chooseSerial();
    EXPECT_EQ(handshakeChosen(window), Handshake::None);
    window.clickHand();
    EXPECT_EQ(handshakeChosen(window), Handshake::RtsCts);
    window.editText(window.Speed, "19200");
    // After the print, the pseudo-terminal carries the settings used: output speed 19200 and
    // CRTSCTS set.
    run();
    termios settings {};
    ::tcgetattr(serialPort.slave(), &settings);
    EXPECT_EQ(::cfgetospeed(&settings), speed_t(B19200));
    EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
    // Hand stays clicked, but once it is disabled the handshake is None again.
    window.Hand.enabled = false;
    EXPECT_EQ(handshakeChosen(window), Handshake::None);
}

// mentions is a part the failure text must contain.
struct RefusalCase {
    std::string name;
    bool serial;
    std::string count;
    std::string speed;
    std::string mentions;
};

class PrintRefusalTest : public PrintStreamTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PrintRefusalTest, NothingIsSent)
{
    const RefusalCase& c = GetParam();
    if (c.serial)
        chooseSerial();
    else
        window.clickOption2();
    window.editText(window.Turn, c.count);
    window.editText(window.Speed, c.speed);
    // A count or speed that is refused stops the test before anything is written, so both devices
    // read empty.
    EXPECT_THAT(failureOf([&] { run(); }), HasSubstr(c.mentions));
    EXPECT_EQ(serialPort.readAvailable(), "");
    EXPECT_EQ(printerPort.readAvailable(), "");
}

// Counts go up to 32767: 32768 is out of range and -40000 too small; the speed must match a table
// entry exactly, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintRefusalTest,
    testing::Values(RefusalCase{"EmptyCount", true, "", "9600", "\"\" is not a number"},
                    RefusalCase{"LettersCount", false, "abc", "9600", "\"abc\" is not a number"},
                    RefusalCase{"CountTooLarge", true, "32768", "9600", "out of range"},
                    RefusalCase{"CountTooSmall", false, "-40000", "9600", "is too small"},
                    RefusalCase{"EmptySpeed", true, "1", "", "the speed \"\""},
                    RefusalCase{"SpeedWithBlank", true, "1", "9600 ", "the speed \"9600 \""},
                    RefusalCase{"SpeedNotInTable", true, "1", "12345", "the speed \"12345\""}),
    px9test::rowName);

// Each test opens the port and closes it again, so four runs in a row reach the device in order
// and leave the control closed.
TEST_F(PrintStreamTest, TestsInTurnEachOpenAndCloseThePort)
{
    chooseSerial();
    window.clickHand();
    run();
    run();
    runCashDrawerTest(requestFrom(window, 0), PrinterPorts{DeviceFolder::forCurrentUser(), 0});
    run();
    const std::string line = printStream(kDefaultText, 1);
    EXPECT_EQ(serialPort.readAvailable(), line + line + drawerStream() + line);
    EXPECT_FALSE(control.PortOpen());
}

// The largest count prints every line, then the feed, and ends normally.
TEST_F(PrintStreamTest, LargestCountPrintsEveryLineAndTheFeed)
{
    // 32767 is the largest count Turn accepts.
    const std::string expected = printStream(kDefaultText, 32767);
    for (const bool serial : {true, false}) {
        if (serial)
            chooseSerial();
        else
            window.clickOption2();
        window.editText(window.Turn, "32767");
        std::string received;
        // The device is read on another thread while run writes, so the writer is not left waiting
        // on a full device; each read may take up to 60 s.
        std::thread reader([&] {
            received = serial ? serialPort.readExactly(expected.size(), 60s)
                              : printerPort.readExactly(expected.size(), 60s);
        });
        run();
        reader.join();
        EXPECT_EQ(received.size(), expected.size());
        // Compared with EXPECT_TRUE so that a mismatch does not print both very long streams.
        EXPECT_TRUE(received == expected);
        EXPECT_FALSE(control.PortOpen());
    }
}

} // namespace
