/*
 * Waits in slices of at most kWaitPulseInterval against one deadline taken at the start.
 */
#include "PulsedWait.h"

#include "WaitPulse.h"

#include <algorithm>

DWORD waitWithPulse(HANDLE object, DWORD milliseconds)
{
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : DWORD(deadline - now);
        const DWORD slice = std::min<DWORD>(left, DWORD(kWaitPulseInterval.count()));
        const DWORD result = WaitForSingleObject(object, slice);
        // A last slice of zero still checks the object once before the time-out is reported.
        if (result != WAIT_TIMEOUT || left == 0)
            return result;
        waitPulse();
    }
}
