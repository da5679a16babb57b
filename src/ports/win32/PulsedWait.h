// PulsedWait: WaitForSingleObject in slices of kWaitPulseInterval, with the
// wait pulse (WaitPulse.h) between them, so that the window keeps answering
// the system however long the device takes, within the same bound.
#pragma once

#include <windows.h>

// As WaitForSingleObject(object, milliseconds): WAIT_OBJECT_0, WAIT_TIMEOUT
// once milliseconds have passed, or WAIT_FAILED (GetLastError says why).
DWORD waitWithPulse(HANDLE object, DWORD milliseconds);
