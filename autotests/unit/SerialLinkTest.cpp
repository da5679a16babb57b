// Serial links on pseudo-terminals: the settings text, what the port really
// runs at, and the faults of a link.
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "SerialLink.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <termios.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

using px9test::PrintTo;

// The mentions string is a second piece that a refusal message must contain besides the quoted
// text; accepted rows leave it empty.
struct SettingsCase {
    std::string name;
    std::string text;
    int bitsPerSecond;  // 0: refused
    std::string mentions = {};
};

class SettingsText : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsText, AcceptsOnlyStandardSpeeds)
{
    // An accepted row must come back as N,8,1 whatever its speed; a refused row must throw a
    // SettingRefused Failure that quotes the whole settings text.
    const SettingsCase& c = GetParam();
    if (c.bitsPerSecond) {
        const SerialSettings settings = parseSerialSettings(c.text);
        EXPECT_EQ(settings.bitsPerSecond, c.bitsPerSecond);
        EXPECT_EQ(settings.parity, 'N');
        EXPECT_EQ(settings.dataBits, 8);
        EXPECT_EQ(settings.stopBits, 1);
        // Returning here keeps accepted rows out of the refusal checks below.
        return;
    }
    try {
        parseSerialSettings(c.text);
        // Reached only when parsing did not throw, so a bad text that gets accepted fails the
        // test.
        ADD_FAILURE() << "accepted " << c.text;
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::SettingRefused);
        EXPECT_THAT(failure.what(), HasSubstr("\"" + c.text + "\""));
        EXPECT_THAT(failure.what(), HasSubstr(c.mentions));
    }
}

// Only exact speeds from the table pass: a blank after the digits, a leading zero, 14400 (not in
// the table) and 230400 (above 115200) are all refused. A comma inside the speed is refused with
// an example of the expected form.
INSTANTIATE_TEST_SUITE_P(
    Speeds, SettingsText,
    testing::Values(SettingsCase{"Slowest", "110,N,8,1", 110}, SettingsCase{"Default", "9600,N,8,1", 9600},
                    SettingsCase{"Second", "19200,N,8,1", 19200}, SettingsCase{"Fastest", "115200,N,8,1", 115200},
                    SettingsCase{"Empty", ",N,8,1", 0, "the speed \"\""},
                    SettingsCase{"Letters", "abc,N,8,1", 0, "the speed \"abc\""},
                    SettingsCase{"TrailingBlank", "9600 ,N,8,1", 0, "the speed \"9600 \""},
                    SettingsCase{"NotInTable", "14400,N,8,1", 0, "9600, 19200"},
                    SettingsCase{"TooFast", "230400,N,8,1", 0, "115200"},
                    SettingsCase{"LeadingZero", "09600,N,8,1", 0, "speed"},
                    SettingsCase{"CommaInSpeed", "9,600,N,8,1", 0, "such as 9600,N,8,1"}),
    px9test::rowName);

// Members are built in declaration order, so scratch and pty exist before control is built from
// DeviceFolder::forCurrentUser(); the constructor body then links com2 to the pty's slave, after
// all three members are built.
class SerialLinkOnPty : public testing::Test {
protected:
    SerialLinkOnPty() { scratch.link("com2", pty.slavePath()); }

    // Reads the terminal settings through the slave, the side that com2 leads to; settings start
    // zeroed, and the return value of tcgetattr is not checked.
    termios slaveSettings() const
    {
        termios settings {};
        ::tcgetattr(pty.slave(), &settings);
        return settings;
    }

    ScratchConfigHome scratch;
    PseudoTerminal pty;
    MSComm control{DeviceFolder::forCurrentUser(), 300ms};
};

// Pairs a speed text with the termios constant the port must report, so both speeds can be checked
// with and without RTS/CTS.
struct LineCase {
    std::string name;
    std::string speed;
    Handshake handshake;
    speed_t code;
};

class SerialLineSettings : public SerialLinkOnPty, public testing::WithParamInterface<LineCase> {};

TEST_P(SerialLineSettings, PortRunsAtTheChosenSettings)
{
    // Port number 2 is com2, the one the fixture linked to the pty.
    SerialLink link = SerialLink::open(control, 2, GetParam().handshake, GetParam().speed);
    const termios settings = slaveSettings();
    EXPECT_EQ(::cfgetospeed(&settings), GetParam().code);
    EXPECT_EQ(::cfgetispeed(&settings), GetParam().code);
    // Together these checks require 8 data bits, no parity, one stop bit, CRTSCTS only for RtsCts,
    // no XON/XOFF, no CR-to-NL mapping on input and no output processing, so bytes pass through
    // unchanged.
    EXPECT_EQ(settings.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(settings.c_cflag & (PARENB | CSTOPB), 0u);
    EXPECT_EQ(bool(settings.c_cflag & CRTSCTS), GetParam().handshake == Handshake::RtsCts);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF | ICRNL), 0u);
    EXPECT_EQ(settings.c_oflag & OPOST, 0u);
    link.write("a\n");
    link.close();
    // With OPOST off, the "\n" reaches the master side as written, not expanded into a CR-LF pair.
    EXPECT_EQ(pty.readAvailable(), "a\n");
    // Closing the link also closes the control's port.
    EXPECT_FALSE(control.PortOpen());
}

INSTANTIATE_TEST_SUITE_P(SpeedsAndHandshakes, SerialLineSettings,
                         testing::Values(LineCase{"9600NoHandshake", "9600", Handshake::None, B9600},
                                         LineCase{"9600RtsCts", "9600", Handshake::RtsCts, B9600},
                                         LineCase{"19200NoHandshake", "19200", Handshake::None, B19200},
                                         LineCase{"19200RtsCts", "19200", Handshake::RtsCts, B19200}),
                         px9test::rowName);

TEST_F(SerialLinkOnPty, ClosingSendsEverythingWrittenBeforeIt)
{
    SerialLink link = SerialLink::open(control, 2, Handshake::None, "9600");
    link.write("short");  // far below the 1024-byte block
    // The second write is not sent as the literal's own bytes: the expectation pins down the four
    // bytes the link turns it into.
    link.write("打印");
    link.close();
    EXPECT_EQ(pty.readAvailable(), "short\xB4\xF2\xD3\xA1");
}

// A second open on the same port must replace the first open's settings: the speed drops back to
// 9600 and RTS/CTS is turned off.
TEST_F(SerialLinkOnPty, ALinkOpensAfresh)
{
    SerialLink first = SerialLink::open(control, 2, Handshake::RtsCts, "19200");
    first.close();
    SerialLink second = SerialLink::open(control, 2, Handshake::None, "9600");
    const termios settings = slaveSettings();
    EXPECT_EQ(::cfgetospeed(&settings), speed_t(B9600));
    EXPECT_EQ(settings.c_cflag & CRTSCTS, 0u);
    second.close();
}

TEST_F(SerialLinkOnPty, APortHeldElsewhereIsInUse)
{
    // A separate descriptor on the slave holds an exclusive non-blocking flock, so the link's open
    // must report InUse rather than wait for the lock.
    const int other = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(caughtFailure([&] { SerialLink::open(control, 2, Handshake::None, "9600"); }).kind(),
              FailureKind::InUse);
    ::close(other);
}

TEST_F(SerialLinkOnPty, APortWithNothingBehindItCannotOpen)
{
    // com6 was never linked in the scratch folder, so opening it reports NotFound and names com6.
    const Failure failure = caughtFailure([&] { SerialLink::open(control, 6, Handshake::None, "9600"); });
    EXPECT_EQ(failure.kind(), FailureKind::NotFound);
    EXPECT_THAT(failure.what(), HasSubstr("Could not open com6"));
}

TEST_F(SerialLinkOnPty, SomethingOtherThanATtyIsNotASerialPort)
{
    // A FIFO can be opened but is not a tty, so linking it as com3 has to give NotASerialPort.
    Fifo fifo(scratch.path() / "fifo");
    scratch.link("com3", fifo.path());
    EXPECT_EQ(caughtFailure([&] { SerialLink::open(control, 3, Handshake::None, "9600"); }).kind(),
              FailureKind::NotASerialPort);
}

TEST_F(SerialLinkOnPty, ARefusedSpeedFailsBeforeThePortIsOpened)
{
    // The message quotes the settings with N,8,1 appended to the bad speed, and the control stays
    // closed because the settings are refused before the open.
    const Failure failure = caughtFailure([&] { SerialLink::open(control, 2, Handshake::None, "abc"); });
    EXPECT_EQ(failure.kind(), FailureKind::SettingRefused);
    EXPECT_THAT(failure.what(), HasSubstr("\"abc,N,8,1\""));
    EXPECT_FALSE(control.PortOpen());
}

// A pseudo-terminal always runs without parity, so asking for even parity
// shows that the settings are read back and compared.
TEST_F(SerialLinkOnPty, SettingsThePortDoesNotTakeAreNamed)
{
    // This drives the control directly, because SerialLink::open takes only a speed and always
    // asks for N,8,1.
    control.setCommPort(2);
    control.setSettings("9600,E,8,1");
    const Failure failure = caughtFailure([&] { control.setPortOpen(true); });
    EXPECT_EQ(failure.kind(), FailureKind::SettingRefused);
    EXPECT_THAT(failure.what(), HasSubstr("the port did not take parity E"));  // which setting, for the operator
    EXPECT_FALSE(control.PortOpen());
}

TEST_F(SerialLinkOnPty, APortThatTakesNoDataStalls)
{
    SerialLink link = SerialLink::open(control, 2, Handshake::None, "9600");
    EXPECT_EQ(caughtFailure([&] {
                  // The master side is never read, so these 10 million bytes fill the pty, and the
                  // writes or the close must fail as Stalled.
                  for (int i = 0; i < 10000; ++i)
                      link.write(std::string(1000, 'x'));
                  link.close();
              }).kind(),
              FailureKind::Stalled);
}

TEST_F(SerialLinkOnPty, APortWhoseOtherSideWentAwayIsGone)
{
    SerialLink link = SerialLink::open(control, 2, Handshake::None, "9600");
    // With the master closed, the slave has no other side, so the next write or the close fails as
    // DeviceGone.
    pty.closeMaster();
    EXPECT_EQ(caughtFailure([&] {
                  link.write(std::string(2000, 'x'));
                  link.close();
              }).kind(),
              FailureKind::DeviceGone);
}

} // namespace
