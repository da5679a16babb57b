// ProgressWriter: a job written whole to a device that takes bytes at its own
// pace, and the rule that tells a slow printer from one that has stopped.
//
//   StallWatch(clock, stallLimit, patientLimit)
//       a job is stalled once no byte has been taken for stallLimit; while
//       the receiver says it is there but has no room (a network printer
//       answering its closed window's probes), up to patientLimit
//   writeWhole(device, watch, bytes)
//       writes no more than the device can take now (a pipe's free space),
//       smaller pieces after a write that would wait; any byte taken, by a
//       write or seen leaving the device's queue, is progress
//   waitUntilEmpty(device, watch)
//       waits for the device's queue to empty, under the same rule
//
// Both take the clock and the device as interfaces, so that the rule can be
// tried on fake devices in fake time.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

using WriterClockTime = std::chrono::steady_clock::time_point;

class WriterClock {
public:
    virtual ~WriterClock() = default;
    virtual WriterClockTime now() const = 0;
};

// The machine's steady clock.
class SteadyWriterClock : public WriterClock {
public:
    WriterClockTime now() const override { return std::chrono::steady_clock::now(); }
};

// What the receiver did since it was last looked at, other than take a write.
enum class ReceiverSign {
    None,   // nothing seen
    Took,   // it took bytes: the queue shrank, its window opened
    Alive,  // it is there but has no room yet (closed window, probes answered)
};

class WriteDevice {
public:
    virtual ~WriteDevice() = default;
    // Bytes taken (> 0), or 0 with error set (EAGAIN: nothing taken now).
    virtual std::size_t write(std::string_view bytes, int& error) = 0;
    // How many bytes it takes now without waiting, where that can be known.
    virtual std::optional<std::size_t> room() = 0;
    // Bytes still queued in the device or driver, where that can be known.
    virtual std::optional<std::size_t> queued() = 0;
    virtual ReceiverSign sign() = 0;
    // Waits at most wait for room (or less); throws when the other side is gone.
    virtual void waitForRoom(std::chrono::milliseconds wait) = 0;
    // Waits wait while the queue empties; throws when the other side is gone.
    virtual void pause(std::chrono::milliseconds wait) = 0;
    // Throws the failure for an error number (kStalledError for a stall).
    [[noreturn]] virtual void fail(int error) = 0;
};

class StallWatch {
public:
    StallWatch(const WriterClock& clock, std::chrono::milliseconds stallLimit,
               std::chrono::milliseconds patientLimit);

    void note(ReceiverSign sign);
    void tookBytes() { note(ReceiverSign::Took); }
    bool stalled() const;
    // How long a wait may last before the watch must look again.
    std::chrono::milliseconds nextLook(std::chrono::milliseconds interval) const;

private:
    const WriterClock& clock_;
    std::chrono::milliseconds stallLimit_;
    std::chrono::milliseconds patientLimit_;
    WriterClockTime lastTaken_;
    std::optional<WriterClockTime> lastAlive_;
};

// How often a waiting writer looks at the device's queue.
inline constexpr std::chrono::milliseconds kQueueLookInterval{20};

void writeWhole(WriteDevice& device, StallWatch& watch, std::string_view bytes);
void waitUntilEmpty(WriteDevice& device, StallWatch& watch);
