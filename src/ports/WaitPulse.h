// WaitPulse: what the program does while a port call waits for the device,
// so that a window on the same thread keeps answering the system during a
// wait (Windows judges a window hung once it has not looked at its messages
// for about five seconds). The window installs the pulse; the ports call
// waitPulse() at least every kWaitPulseInterval while they wait, and know
// nothing of windows. Without a pulse installed, waitPulse() does nothing.
//
// A pulse must not start anything that uses a port: it answers the system
// (painting, the pointer's shape, questions from other programs) and leaves
// the operator's input for after the wait.
#pragma once

#include <chrono>
#include <functional>

inline constexpr std::chrono::milliseconds kWaitPulseInterval{100};

// An empty function removes the pulse.
void setWaitPulse(std::function<void()> pulse);

void waitPulse();
