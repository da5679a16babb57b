// The plain write path on devices the test owns: exact bytes, the port's own
// settings kept, and every way a port can fail.
#include "DeviceChannel.h"
#include "DeviceFile.h"
#include "DeviceFolder.h"
#include "FailureOf.h"
#include "OtherUser.h"
#include "TestDevices.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <gmock/gmock.h>
#include <thread>
#include <optional>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;
using testing::HasSubstr;

namespace {

using px9test::PrintTo;

// Every test runs in its own ScratchConfigHome, and scratch.link puts a named entry into the
// device folder that folder() hands to DeviceChannel::open.
class DeviceChannelTest : public testing::Test {
protected:
    DeviceFolder folder() const { return DeviceFolder::forCurrentUser(); }

    ScratchConfigHome scratch;
};

TEST_F(DeviceChannelTest, BytesReachAPseudoTerminalUntranslated)
{
    PseudoTerminal pty;
    scratch.link("com1", pty.slavePath());
    termios before {};
    ::tcgetattr(pty.slave(), &before);
    // The check only means something if output processing is on to begin with; otherwise an
    // untranslated line feed would prove nothing.
    ASSERT_TRUE(before.c_oflag & OPOST) << "a fresh pty translates line feeds";

    DeviceChannel channel = DeviceChannel::open(folder(), "com1");
    channel.write("A\nB\r\n");
    channel.writeText("钱\n");
    channel.close();
    // The bytes must arrive exactly, with no carriage return added before either line feed, and
    // the encoded text must follow the raw bytes in order.
    EXPECT_EQ(pty.readAvailable(), "A\nB\r\n\xC7\xAE\n");

    termios after {};
    ::tcgetattr(pty.slave(), &after);
    // After close, c_oflag must equal the value read before the channel was opened.
    EXPECT_EQ(after.c_oflag, before.c_oflag) << "output processing handed back as found";
}

TEST_F(DeviceChannelTest, LineSettingsAreLeftAsThePortHadThem)
{
    PseudoTerminal pty;
    termios settings {};
    ::tcgetattr(pty.slave(), &settings);
    ::cfsetspeed(&settings, B19200);
    // The test sets 19200 baud, hardware flow control and two stop bits itself, so a channel that
    // reset the line to its own defaults would show.
    settings.c_cflag |= CRTSCTS | CSTOPB;
    ::tcsetattr(pty.slave(), TCSANOW, &settings);
    scratch.link("com3", pty.slavePath());

    DeviceChannel channel = DeviceChannel::open(folder(), "com3");
    termios during {};
    ::tcgetattr(pty.slave(), &during);
    channel.write("x");
    channel.close();

    // The settings read while the channel is open are checked along with those set beforehand;
    // speed and the flow, stop, size and parity bits must match the ones the test set.
    for (const termios& seen : {during, settings}) {
        EXPECT_EQ(::cfgetospeed(&seen), B19200);
        EXPECT_EQ(seen.c_cflag & (CRTSCTS | CSTOPB | CSIZE | PARENB), settings.c_cflag & (CRTSCTS | CSTOPB | CSIZE | PARENB));
    }
    EXPECT_EQ(pty.readAvailable(), "x");
}

TEST_F(DeviceChannelTest, BytesReachAFifo)
{
    Fifo fifo(scratch.path() / "lp");
    scratch.link("lpt2", fifo.path());
    // The link is named "lpt2", yet "lpt2:" with a trailing colon opens it.
    DeviceChannel channel = DeviceChannel::open(folder(), "lpt2:");
    // The bytes include a zero, so a write that stopped at the first zero byte would fail the
    // comparison.
    channel.write(std::string("\x1B\x70\x00\x3C\xFF", 5));
    channel.close();
    EXPECT_EQ(fifo.readAvailable(), std::string("\x1B\x70\x00\x3C\xFF", 5));
}

TEST_F(DeviceChannelTest, AWriteLargerThanThePipeGoesOutWhole)
{
    Fifo fifo(scratch.path() / "lp");
    scratch.link("lpt1", fifo.path());
    // 300000 bytes is more than the pipe holds at once, so write must keep going after partial
    // writes until the reader has taken all of it.
    const std::string block(300000, 'z');
    std::string received;
    DeviceChannel channel = DeviceChannel::open(folder(), "lpt1:");
    // Read on the side so the writer meets a full pipe again and again.
    std::thread reader([&] { received = fifo.readExactly(block.size()); });
    channel.write(block);
    channel.close();
    // Joining first makes sure received holds everything before its size is checked.
    reader.join();
    EXPECT_EQ(received.size(), block.size());
}

TEST_F(DeviceChannelTest, MissingDeviceSaysHowToLinkIt)
{
    scratch.link("com2", scratch.path() / "no-such-adapter");
    const Failure failure = caughtFailure([&] { DeviceChannel::open(folder(), "com2"); });
    // Besides its text, the failure carries a kind and the system error. The text names the port
    // as COM2, the link's target path, the system's reason and the window's menu entry that links
    // the port.
    EXPECT_EQ(failure.kind(), FailureKind::NotFound);
    EXPECT_EQ(failure.systemError(), std::errc::no_such_file_or_directory);
    const std::string text = failure.what();
    EXPECT_THAT(text, HasSubstr("Could not open COM2 (" + (scratch.path() / "no-such-adapter").string() + ")"));
    EXPECT_THAT(text, HasSubstr("No such file or directory"));
    EXPECT_THAT(text, HasSubstr("choose \"Connect COM2 to\""));
}

TEST_F(DeviceChannelTest, AliasWithoutEntryCannotBeOpened)
{
    // No link is made, so com7's entry is missing. The text names com7 as COM3, since com(n+4) is
    // shown as COMn, and shows the entry path after the arrow.
    const Failure failure = caughtFailure([&] { DeviceChannel::open(folder(), "com7"); });
    EXPECT_EQ(failure.kind(), FailureKind::NotFound);
    const std::string text = failure.what();
    EXPECT_THAT(text, HasSubstr("COM3 (com7 \u2192 " + (scratch.deviceFolder() / "com7").string() + ")"));
}

// A port someone else holds: the holder's queued bytes, settings and
// exclusive mode must survive our failed attempt, which is "in use" and
// nothing else.
enum class Holder { LockingProgram, ExclusiveTtyWithoutLock, OurOwnChannel };

// name labels the row, and holder picks how the port is held before the test's own open.
struct HeldCase {
    std::string name;
    Holder holder;
};

class PortHeldElsewhere : public DeviceChannelTest, public testing::WithParamInterface<HeldCase> {};

TEST_P(PortHeldElsewhere, IsInUseAndLeftAsItWas)
{
    PseudoTerminal pty;  // its reader is paused: the holder's bytes wait there
    scratch.link("com1", pty.slavePath());
    // More than the reader's line buffer holds, less than the pty takes.
    const std::string queued(8000, 'q');
    std::optional<DeviceChannel> ours;
    // The holder's descriptor is nonblocking, so its 8000-byte write returns even though nobody
    // reads the master yet.
    const int other = ::open(pty.slavePath().c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(other, 0);
    switch (GetParam().holder) {
    case Holder::LockingProgram:
        // The first case holds an advisory flock, the second sets TIOCEXCL so further opens of the
        // tty are refused without any lock, and the third holds the port with a channel of this
        // program's own.
        ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
        ASSERT_EQ(::write(other, queued.data(), queued.size()), ssize_t(queued.size()));
        break;
    case Holder::ExclusiveTtyWithoutLock:
        ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
        ASSERT_EQ(::write(other, queued.data(), queued.size()), ssize_t(queued.size()));
        break;
    case Holder::OurOwnChannel:
        // ours stays open until the end of the test, so the second channel meets a port this
        // program itself already holds.
        ours.emplace(DeviceChannel::open(folder(), "com1"));
        ours->write(queued);
        break;
    }
    termios before {};
    ::tcgetattr(pty.slave(), &before);
    int exclusiveBefore = 0;
    ::ioctl(pty.slave(), TIOCGEXCL, &exclusiveBefore);

    // Opening and writing "intruder" share one call, so the refusal may come at either step, but
    // its kind must be InUse.
    EXPECT_EQ(caughtFailure([&] { DeviceChannel::open(folder(), "com1").write("intruder"); }).kind(),
              FailureKind::InUse);

    termios after {};
    ::tcgetattr(pty.slave(), &after);
    int exclusiveAfter = 0;
    ::ioctl(pty.slave(), TIOCGEXCL, &exclusiveAfter);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(exclusiveAfter, exclusiveBefore) << "the holder's exclusive mode is kept";
    // All 8000 queued bytes must be readable from the master within two seconds, and nothing may
    // follow in the next 20 ms, which shows "intruder" was never written.
    EXPECT_EQ(pty.readExactly(queued.size(), 2s).size(), queued.size()) << "the holder's bytes are kept";
    EXPECT_EQ(pty.readAvailable(20ms), "");
    ::close(other);
    // Closing ours must release the port; a fresh open and close then succeed.
    if (ours) {
        ours->close();
        DeviceChannel::open(folder(), "com1").close();  // free again once closed
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, PortHeldElsewhere,
                         testing::Values(HeldCase{"LockingProgram", Holder::LockingProgram},
                                         HeldCase{"ExclusiveTtyWithoutLock", Holder::ExclusiveTtyWithoutLock},
                                         HeldCase{"OurOwnChannel", Holder::OurOwnChannel}),
                         px9test::rowName);

TEST_F(DeviceChannelTest, AReaderThatNeverReadsStallsWithinTheLimit)
{
    PseudoTerminal pty;  // nobody reads the master
    scratch.link("com1", pty.slavePath());
    // The third argument is the stall limit, here 300 ms.
    DeviceChannel channel = DeviceChannel::open(folder(), "com1", 300ms);
    const auto start = std::chrono::steady_clock::now();
    // A 1 MiB write into a master nobody reads fills the pty's buffer, so write must give up once
    // no byte has been accepted for the limit.
    const Failure failure = caughtFailure([&] { channel.write(std::string(1 << 20, 'x')); });
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(failure.kind(), FailureKind::Stalled);
    EXPECT_THAT(failure.what(), HasSubstr("Could not write to COM1"));
    // The 300 ms limit appears in the text as 0.3 seconds.
    EXPECT_THAT(failure.what(), HasSubstr("accepted no data for 0.3 seconds"));  // the limit, as the operator reads it
}

// What the port took before it stalled has left the program: the failure
// must not take it back.
TEST_F(DeviceChannelTest, AStallKeepsTheBytesThatAlreadyLeft)
{
    PseudoTerminal pty;
    scratch.link("com1", pty.slavePath());
    {
        // The channel is destroyed when the block ends, right after the failed write.
        DeviceChannel channel = DeviceChannel::open(folder(), "com1", 200ms);
        failureOf([&] { channel.write(std::string(1 << 20, 'x')); });
    }
    const std::string received = pty.readAvailable(50ms);
    // At least 4096 bytes, all 'x', must still reach the master after the stall, so the failure
    // must not discard what the pty had already taken.
    EXPECT_GE(received.size(), 4096u);
    EXPECT_EQ(received.find_first_not_of('x'), std::string::npos);
}

TEST_F(DeviceChannelTest, AFifoWhoseReaderNeverReadsStalls)
{
    Fifo fifo(scratch.path() / "lp");
    scratch.link("lpt1", fifo.path());
    DeviceChannel channel = DeviceChannel::open(folder(), "lpt1:", 200ms);
    // A FIFO whose reader holds it open but never reads stalls the same way, here with a 200 ms
    // limit.
    EXPECT_EQ(caughtFailure([&] { channel.write(std::string(1 << 20, 'x')); }).kind(), FailureKind::Stalled);
}

TEST_F(DeviceChannelTest, APseudoTerminalWhoseOtherSideWentAwayIsGone)
{
    PseudoTerminal pty;
    scratch.link("com1", pty.slavePath());
    DeviceChannel channel = DeviceChannel::open(folder(), "com1", 2s);
    // Closing the master after the open must make the next write fail as DeviceGone, not wait out
    // the 2 s limit and report Stalled.
    pty.closeMaster();
    const Failure failure = caughtFailure([&] { channel.write("x"); });
    EXPECT_EQ(failure.kind(), FailureKind::DeviceGone);
    EXPECT_THAT(failure.what(), HasSubstr("Could not write to COM1"));
}

TEST_F(DeviceChannelTest, AFifoWhoseReaderWentAwayIsGone)
{
    Fifo fifo(scratch.path() / "lp");
    scratch.link("lpt1", fifo.path());
    DeviceChannel channel = DeviceChannel::open(folder(), "lpt1:", 2s);
    // Once the reader has gone, a write to the FIFO must fail as DeviceGone.
    fifo.closeReader();
    EXPECT_EQ(caughtFailure([&] { channel.write("x"); }).kind(), FailureKind::DeviceGone);
}

TEST_F(DeviceChannelTest, AFifoWithNoReaderCannotBeOpened)
{
    Fifo fifo(scratch.path() / "lp");
    // With no reader open, opening the FIFO for writing must fail, and the text names the port as
    // LPT1.
    fifo.closeReader();
    scratch.link("lpt1", fifo.path());
    EXPECT_THAT(failureOf([&] { DeviceChannel::open(folder(), "lpt1:"); }), HasSubstr("Could not open LPT1 ("));
}

// /dev/full refuses every write with ENOSPC, as the lp driver does when the
// printer is out of paper.
TEST_F(DeviceChannelTest, APrinterOutOfPaperSaysSo)
{
    scratch.link("lpt1", "/dev/full");
    DeviceChannel channel = DeviceChannel::open(folder(), "lpt1:");
    // Every write to /dev/full fails with ENOSPC, which the channel must report as OutOfPaper,
    // naming the port and its host path.
    const Failure failure = caughtFailure([&] { channel.write("x"); });
    EXPECT_EQ(failure.kind(), FailureKind::OutOfPaper);
    EXPECT_THAT(failure.what(), HasSubstr("Could not write to LPT1 (/dev/full)"));
}

// Permission is checked for real by a user who is not root: the test drops
// to "nobody" in a child process when it runs as root, and gives the
// stand-in device to the group dialout, as a serial port is.
TEST_F(DeviceChannelTest, APortTheUserMayNotOpenNamesTheGroup)
{
    const auto closedDevice = scratch.path() / "ttyS9";
    { std::ofstream(closedDevice.string()); }
    // Group and others may pass through the scratch folder but not list it, so a dropped user can
    // still reach the file inside.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms::owner_all
                                     | std::filesystem::perms::others_exec | std::filesystem::perms::group_exec);
    // With no permission bits, only root could open the file. As root the test gives it to owner
    // 0, group 20 and mode 0660, which the text must name as group dialout.
    std::filesystem::permissions(closedDevice, std::filesystem::perms::none);
    if (runsAsRoot()) {
        ASSERT_EQ(::chown(closedDevice.c_str(), 0, 20), 0);
        ASSERT_EQ(::chmod(closedDevice.c_str(), 0660), 0);
    }
    // The HostDevice is built by hand, so DeviceFile::open is tried directly, without a link in
    // the device folder.
    const HostDevice device{"com1", closedDevice.string(), PortKind::Serial, scratch.deviceFolder().string(),
                            std::nullopt};
    // runUnprivileged hands back the lambda's text: the failure's message, or "opened" if the open
    // went through.
    const std::string text = runUnprivileged([&] {
        try {
            DeviceFile::open(device, DeviceFile::Access::WriteOnly);
        } catch (const Failure& failure) {
            return std::string(failure.what());
        }
        return std::string("opened");
    });
    EXPECT_THAT(text, HasSubstr("Could not open COM1 (" + closedDevice.string() + "): Permission denied"));
    // Which hint is expected depends on whether the test had to drop from root: a group named by
    // its name, or who may write.
    EXPECT_THAT(text, HasSubstr(runsAsRoot() ? "group \"dialout\"" : "may write to it"));
}

// Only devices are written: a link that leads to a file (another user's
// file swapped in, say) or a folder is refused before any byte, and the
// text names the link and what it leads to.
TEST_F(DeviceChannelTest, WhatIsNoDeviceIsRefusedBeforeAnyByte)
{
    const auto file = scratch.path() / "victim";
    { std::ofstream(file.string()) << "precious"; }
    const auto hop = scratch.path() / "hop";
    std::filesystem::create_symlink(file, hop);
    const auto folder = scratch.path() / "a-folder";
    std::filesystem::create_directory(folder);
    // Each case links a device name to a target; leadsTo is where the chain of links ends, and
    // what is the kind of thing found there.
    const struct {
        std::string name, target, leadsTo, what;
    } cases[] = {
        {"lpt1", file.string(), file.string(), "a regular file"},
        {"lpt2", hop.string(), file.string(), "a regular file"},  // through a further link
        {"com1", folder.string(), folder.string(), "a folder"},
    };
    for (const auto& c : cases) {
        scratch.link(c.name, c.target);
        const std::string entry = (scratch.deviceFolder() / c.name).string();
        // Open, write and close share one call because the refusal may come at any of them, but
        // the text must name the entry, where it leads and what it is.
        const std::string text = failureOf([&] {
            DeviceChannel channel = DeviceChannel::open(DeviceFolder::forCurrentUser(), c.name);
            channel.write("OPEN DRAWER");
            channel.close();
        });
        EXPECT_THAT(text, HasSubstr(entry + " leads to " + c.leadsTo + ", which is " + c.what + ", not a device"))
            << c.name;
    }
    std::ifstream in(file.string());
    // The file must still hold exactly "precious", so no step may have truncated or written it.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
}

// A file put into the folder in place of a link is no device either.
TEST_F(DeviceChannelTest, AFileInTheFolderItselfIsRefused)
{
    // Here the entry itself is a regular file rather than a link, and the text names the entry
    // path directly.
    const auto entry = scratch.deviceFolder() / "lpt1";
    { std::ofstream(entry.string()) << "kept"; }
    EXPECT_THAT(failureOf([&] { DeviceChannel::open(DeviceFolder::forCurrentUser(), "lpt1:").write("x"); }),
                HasSubstr(entry.string() + " is a regular file, not a device"));
    std::ifstream in(entry.string());
    // The file still holds "kept" after the refusal.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
}

} // namespace
