// BusyWindow: the window while an action runs on its one thread. From the
// click until the action ends the pointer is the wait cursor over the
// window, and the port's waits pulse (WaitPulse.h) into answerSystem(),
// which lets Windows' sent messages through (the pointer's shape, questions
// from other programs and assistive tools) and paints, but takes no input
// and no posted command: no event starts before the action ends, and
// Windows never finds the window hung (IsHungAppWindow).
#pragma once

#include <windows.h>

namespace win32 {

class BusyWindow {
public:
    explicit BusyWindow(HWND window) : window_(window) {}
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    // The model's busy handler: true when an action starts, false when it ends.
    void setBusy(bool busy);
    bool busy() const { return busy_; }
    // WM_SETCURSOR: true when the window showed the wait cursor.
    bool setCursor() const;
    // One look at the message queue for what keeps the window answering.
    void answerSystem() const;

private:
    HWND window_;
    bool busy_ = false;
};

} // namespace win32
