// ProgressWriter: a job written whole to a device that takes bytes at its
// own pace, under the StallWatch's rule.
//
//   writeWhole(device, watch, bytes)
//       writes no more than the device can take now (a pipe's free space),
//       smaller pieces after a write that would wait; any byte taken, by a
//       write or seen leaving the device's queue, is progress
//   waitUntilEmpty(device, watch)
//       waits for the device's queue to empty, under the same rule
//
// The device is an interface, so that the writer can be tried on fake
// devices in fake time.
#pragma once

#include "StallWatch.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string_view>

// A device as the writer sees it.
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

// How often a waiting writer looks at the device's queue.
inline constexpr std::chrono::milliseconds kQueueLookInterval{20};

void writeWhole(WriteDevice& device, StallWatch& watch, std::string_view bytes);
void waitUntilEmpty(WriteDevice& device, StallWatch& watch);
