/*
 * Holds the pulse in one function-local static. setWaitPulse replaces it, and waitPulse calls it
 * only when it is non-empty.
 */
#include "WaitPulse.h"

#include <utility>

namespace {

std::function<void()>& installedPulse()
{
    static std::function<void()> pulse;
    return pulse;
}

} // namespace

void setWaitPulse(std::function<void()> pulse)
{
    installedPulse() = std::move(pulse);
}

void waitPulse()
{
    if (const auto& pulse = installedPulse())
        pulse();
}
