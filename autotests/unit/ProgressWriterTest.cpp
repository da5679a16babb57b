// The writer's stall rule on fake devices in fake time: every device that
// keeps taking bytes, however it takes them, gets the whole job; one that
// stops fails within the bound, and not before.
#include "DeviceError.h"
#include "ProgressWriter.h"
#include "TestRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

using namespace std::chrono_literals;

namespace {

class FakeClock : public WriterClock {
public:
    WriterClockTime now() const override { return now_; }
    void advance(std::chrono::milliseconds by) { now_ += by; }
    std::chrono::milliseconds elapsed() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(now_ - WriterClockTime{});
    }

private:
    WriterClockTime now_{};
};

// How a fake device takes bytes.
struct Behaviour {
    std::size_t capacity = 4096;   // bytes it holds before its reader reads them
    double readPerSecond = 0;      // its reader's pace; 0: it never reads
    std::size_t readerStopsAfter = SIZE_MAX;
    std::size_t largestWrite = SIZE_MAX;  // a larger write is taken short
    // A write of at most this many bytes is taken whole or not at all (a
    // pipe's PIPE_BUF).
    std::size_t wholeUpTo = 0;
    // A pipe of one page: writes join the page up to its end, and room
    // before what was read comes back only once the reader has emptied it.
    bool roomOnlyWhenEmpty = false;
    bool tellsRoom = false;   // free space can be asked (a pipe)
    bool tellsQueue = false;  // the queued bytes can be asked (a pipe, a tty, a socket)
    // Says it is there but has no room (a network printer answering the
    // probes of its closed window) for this long, reading nothing meanwhile.
    std::chrono::milliseconds closedWindow{0};
    bool closedWindowForever = false;
};

struct Stopped {
    int error;
};

class FakeDevice : public WriteDevice {
public:
    FakeDevice(FakeClock& clock, Behaviour behaviour) : clock_(clock), b_(behaviour) {}

    std::size_t write(std::string_view bytes, int& error) override
    {
        ++writes_;
        const std::size_t space = freeSpace();
        if (space == 0 || (bytes.size() <= b_.wholeUpTo && bytes.size() > space)) {
            error = EAGAIN;
            return 0;
        }
        const std::size_t taken = std::min({bytes.size(), space, b_.largestWrite});
        queued_ += taken;
        written_ += taken;
        return taken;
    }
    std::optional<std::size_t> room() override
    {
        return b_.tellsRoom ? std::optional<std::size_t>(b_.capacity - queued_) : std::nullopt;
    }
    std::optional<std::size_t> queued() override
    {
        return b_.tellsQueue ? std::optional<std::size_t>(queued_) : std::nullopt;
    }
    ReceiverSign sign() override { return windowClosed() ? ReceiverSign::Alive : ReceiverSign::None; }
    // As poll does: at once while it has room.
    void waitForRoom(std::chrono::milliseconds wait) override
    {
        if (freeSpace() == 0)
            pass(wait);
    }
    void pause(std::chrono::milliseconds wait) override { pass(wait); }
    [[noreturn]] void fail(int error) override { throw Stopped{error}; }

    std::size_t read() const { return read_; }
    int writes() const { return writes_; }

private:
    bool windowClosed() const { return b_.closedWindowForever || clock_.elapsed() < b_.closedWindow; }

    std::size_t freeSpace() const
    {
        if (b_.roomOnlyWhenEmpty)
            return queued_ == 0 ? b_.capacity : b_.capacity - pageRead_ - queued_;
        return b_.capacity - queued_;
    }

    // Time passes; the reader reads at its pace from what is queued.
    void pass(std::chrono::milliseconds wait)
    {
        clock_.advance(std::max(wait, 1ms));
        if (windowClosed())
            return;
        credit_ += b_.readPerSecond * std::chrono::duration<double>(std::max(wait, 1ms)).count();
        const std::size_t canRead = std::min(b_.readerStopsAfter - read_, queued_);
        const std::size_t reads = std::min(canRead, std::size_t(credit_));
        credit_ -= double(reads);
        if (canRead == 0)
            credit_ = 0;
        queued_ -= reads;
        read_ += reads;
        pageRead_ = queued_ == 0 ? 0 : pageRead_ + reads;
    }

    FakeClock& clock_;
    Behaviour b_;
    std::size_t queued_ = 0;
    std::size_t written_ = 0;
    std::size_t read_ = 0;
    std::size_t pageRead_ = 0;  // read from the page since it was last empty
    double credit_ = 0;
    int writes_ = 0;
};

constexpr auto kStall = 10s;
constexpr auto kPatient = 60s;

struct WriterCase {
    std::string name;
    Behaviour behaviour;
    std::size_t job;
    std::size_t handedOver;  // the job is handed to the writer in pieces this large
    bool whole;  // the job goes through; otherwise it stalls
    // Fake time the outcome may take at most, and for a stall at least.
    std::chrono::milliseconds atLeast, atMost;
};

class ProgressWriterTest : public testing::TestWithParam<WriterCase> {};

TEST_P(ProgressWriterTest, WholeJobOrStallWithinTheBound)
{
    const WriterCase& c = GetParam();
    FakeClock clock;
    FakeDevice device(clock, c.behaviour);
    StallWatch watch(clock, kStall, kPatient);
    std::optional<int> stopped;
    try {
        const std::string job(c.job, 'x');
        for (std::size_t at = 0; at < job.size(); at += c.handedOver)
            writeWhole(device, watch, std::string_view(job).substr(at, c.handedOver));
        if (c.behaviour.tellsQueue)
            waitUntilEmpty(device, watch);
    } catch (const Stopped& s) {
        stopped = s.error;
    }
    if (c.whole) {
        EXPECT_EQ(stopped, std::nullopt) << "after " << clock.elapsed().count() << " ms, " << device.read() << " read";
    } else {
        EXPECT_EQ(stopped, std::optional<int>(kStalledError));
    }
    EXPECT_GE(clock.elapsed(), c.atLeast);
    EXPECT_LE(clock.elapsed(), c.atMost);
    EXPECT_LT(device.writes(), 100000) << "no spinning on a full device";
}

Behaviour pipeOfOnePage(double readPerSecond)
{
    Behaviour b;
    b.capacity = 4096;
    b.readPerSecond = readPerSecond;
    b.wholeUpTo = 4096;
    b.roomOnlyWhenEmpty = true;
    b.tellsRoom = true;
    b.tellsQueue = true;
    return b;
}

Behaviour shortWrites()
{
    Behaviour b;
    b.capacity = 1 << 20;
    b.readPerSecond = 1e6;
    b.largestWrite = 7;
    return b;
}

// A pipe whose writes up to PIPE_BUF are taken whole or not at all, and
// whose free space cannot be asked: only smaller pieces get in while its
// reader has read part of it.
Behaviour partlyFreeAtomicPipe(double readPerSecond)
{
    Behaviour b;
    b.capacity = 4096;
    b.readPerSecond = readPerSecond;
    b.wholeUpTo = 4096;
    return b;
}

Behaviour lpSlowlyTaking()
{
    Behaviour b;
    b.capacity = 1024;
    b.readPerSecond = 50;
    return b;
}

Behaviour pipeWhoseReaderStops()
{
    Behaviour b = pipeOfOnePage(300);
    b.readerStopsAfter = 3000;
    return b;
}

Behaviour networkPrinter(std::chrono::milliseconds closedFor, bool forever = false)
{
    Behaviour b;
    b.capacity = 8192;
    b.readPerSecond = 2000;
    b.tellsQueue = true;
    b.closedWindow = closedFor;
    b.closedWindowForever = forever;
    return b;
}

// A serial port's output queue drained at 100 bytes a second: closing
// waits 40 s for it, seeing it shrink all along.
Behaviour serialQueueDrainingSlowly()
{
    Behaviour b;
    b.capacity = 4096;
    b.readPerSecond = 100;
    b.tellsQueue = true;
    return b;
}

Behaviour neverReads()
{
    Behaviour b = pipeOfOnePage(0);
    return b;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ProgressWriterTest,
    testing::Values(
        WriterCase{"ShortWrites", shortWrites(), 10008, 10008, true, 0ms, 1s},
        // 10,008 bytes in lines of 36 at 300 a second through a pipe of one
        // page: a full page takes 13.6 s to empty, longer than the bound,
        // but its reader is seen taking bytes all along.
        WriterCase{"PipeOfOnePageReadAt300", pipeOfOnePage(300), 10008, 36, true, 33s, 35s},
        // Writes of 4,096 bytes that a pipe takes whole or not at all: only
        // smaller pieces get in while its reader has read part of it.
        WriterCase{"EagainWithPartFree", partlyFreeAtomicPipe(300), 10008, 4096, true, 19s, 35s},
        WriterCase{"SlowDeviceWithoutQueueOrRoom", lpSlowlyTaking(), 4000, 4000, true, 50s, 70s},
        // 3,000 bytes read by 10 s, then nothing: stalled 10 s later.
        WriterCase{"ReaderStopsAfter3000", pipeWhoseReaderStops(), 10008, 36, false, 20s, 21s},
        WriterCase{"SerialQueueDrainingSlowly", serialQueueDrainingSlowly(), 4000, 4000, true, 40s, 41s},
        WriterCase{"NeverReads", neverReads(), 10008, 10008, false, 10s, 10100ms},
        // A printer answering with its window closed for 25 s, then
        // reading: patience, not a stall.
        WriterCase{"ClosedWindowFor25s", networkPrinter(25s), 12018, 12, true, 25s, 35s},
        // One that answers but never opens it fails within the patient bound.
        WriterCase{"ClosedWindowForever", networkPrinter(0ms, true), 12018, 12, false, 60s, 61s}),
    px9test::rowName);

// Patience needs the receiver's own word: without it, 10 s of nothing is a
// stall, however long the patient bound.
TEST(StallWatch, PatienceOnlyWhileTheReceiverAnswers)
{
    FakeClock clock;
    StallWatch watch(clock, kStall, kPatient);
    clock.advance(9s);
    EXPECT_FALSE(watch.stalled());
    clock.advance(1s);
    EXPECT_TRUE(watch.stalled());
    watch.note(ReceiverSign::Alive);
    EXPECT_FALSE(watch.stalled());
    clock.advance(10s);
    EXPECT_TRUE(watch.stalled()) << "no answer for a stall limit";
    watch.note(ReceiverSign::Alive);
    clock.advance(39s);
    watch.note(ReceiverSign::Alive);
    EXPECT_FALSE(watch.stalled());
    clock.advance(1s);
    EXPECT_TRUE(watch.stalled()) << "the patient bound, counted from the last byte taken";
    watch.note(ReceiverSign::Took);
    EXPECT_FALSE(watch.stalled());
}

} // namespace
