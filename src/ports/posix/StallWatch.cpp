#include "StallWatch.h"

#include <algorithm>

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
