#include "ProgressWriter.h"

#include "DeviceError.h"

#include <algorithm>
#include <cerrno>

namespace {

// After a write that would wait, the next asks for half as much, but not
// less than this: enough for a printer to make headway on, few enough that
// a device taking a little at a time is seen taking it.
constexpr std::size_t kSmallestPiece = 64;
constexpr std::size_t kLargestPiece = std::size_t(1) << 30;

// The device's queue shrank since the last look, or the receiver gave a
// sign of its own: either is the receiver's doing.
void lookForProgress(WriteDevice& device, StallWatch& watch, std::optional<std::size_t>& lastQueued)
{
    if (lastQueued) {
        const auto queued = device.queued();
        if (queued && *queued < *lastQueued)
            watch.tookBytes();
        lastQueued = queued;
    }
    watch.note(device.sign());
}

} // namespace

void writeWhole(WriteDevice& device, StallWatch& watch, std::string_view bytes)
{
    std::optional<std::size_t> lastQueued = device.queued();
    std::size_t piece = std::min(bytes.size(), kLargestPiece);
    while (!bytes.empty()) {
        const auto room = device.room();
        const std::size_t want = std::min({piece, bytes.size(), room.value_or(bytes.size())});
        // A device that took nothing may well say at once that it has room
        // (a write larger than its free space): wait a while instead of asking.
        bool refused = false;
        if (want > 0) {
            int error = 0;
            const std::size_t taken = device.write(bytes.substr(0, want), error);
            if (taken > 0) {
                bytes.remove_prefix(taken);
                watch.tookBytes();
                if (lastQueued)
                    *lastQueued += taken;
                if (taken == want) {
                    piece = std::min(piece * 2, kLargestPiece);
                    continue;
                }
                // A short write: the device is full for now.
            } else if (error == EINTR) {
                continue;
            } else if (error != EAGAIN) {
                device.fail(error);
            } else {
                refused = true;
                // Would wait: a smaller piece may fit where this one does not.
                if (!room)
                    piece = std::max(kSmallestPiece, want / 2);
            }
        }
        lookForProgress(device, watch, lastQueued);
        if (watch.stalled())
            device.fail(kStalledError);
        if (refused)
            device.pause(watch.nextLook(kQueueLookInterval));
        else
            device.waitForRoom(watch.nextLook(kQueueLookInterval));
    }
}

void waitUntilEmpty(WriteDevice& device, StallWatch& watch)
{
    std::optional<std::size_t> lastQueued = device.queued();
    for (;;) {
        if (!lastQueued || *lastQueued == 0)
            return;
        device.pause(watch.nextLook(kQueueLookInterval / 2));
        lookForProgress(device, watch, lastQueued);
        if (lastQueued && *lastQueued == 0)
            return;
        if (watch.stalled())
            device.fail(kStalledError);
    }
}
