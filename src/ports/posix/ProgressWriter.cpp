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

StallWatch::StallWatch(const WriterClock& clock, std::chrono::milliseconds stallLimit,
                       std::chrono::milliseconds patientLimit)
    : clock_(clock), stallLimit_(stallLimit), patientLimit_(std::max(stallLimit, patientLimit)),
      lastTaken_(clock.now())
{
}

void StallWatch::note(ReceiverSign sign)
{
    if (sign == ReceiverSign::Took)
        lastTaken_ = clock_.now();
    else if (sign == ReceiverSign::Alive)
        lastAlive_ = clock_.now();
}

// No byte taken for the stall limit is a stall, unless the receiver was
// there all along with no room; then only the longer limit ends the wait.
bool StallWatch::stalled() const
{
    const auto now = clock_.now();
    if (now - lastTaken_ < stallLimit_)
        return false;
    const bool stillThere = lastAlive_ && now - *lastAlive_ < stallLimit_;
    return !(stillThere && now - lastTaken_ < patientLimit_);
}

std::chrono::milliseconds StallWatch::nextLook(std::chrono::milliseconds interval) const
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastTaken_ + stallLimit_ - clock_.now());
    if (left <= std::chrono::milliseconds::zero())
        return interval;
    return std::max(std::chrono::milliseconds(1), std::min(interval, left));
}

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
