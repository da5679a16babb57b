#include "BusyWindow.h"

#include "WaitPulse.h"

namespace win32 {
namespace {

// At most this many paint messages in one pulse, so that a control that
// never validates its area cannot hold the pulse.
constexpr int kPaintsPerPulse = 32;

HCURSOR cursor(const wchar_t* name)
{
    return LoadCursorW(nullptr, name);
}

// The window or control of ours under the pointer; nullptr when it is elsewhere.
HWND underPointer(HWND window)
{
    POINT at{};
    if (!GetCursorPos(&at))
        return nullptr;
    HWND under = WindowFromPoint(at);
    return under && (under == window || IsChild(window, under)) ? under : nullptr;
}

} // namespace

BusyWindow::~BusyWindow()
{
    if (busy_)
        setWaitPulse({});
}

void BusyWindow::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    setWaitPulse(busy ? [this] { answerSystem(); } : std::function<void()>());
    // Shown at once, not at the pointer's next move: the wait cursor, and
    // afterwards whatever shape the control under the pointer picks.
    if (HWND under = underPointer(window_))
        SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

bool BusyWindow::setCursor() const
{
    if (!busy_)
        return false;
    SetCursor(cursor(MAKEINTRESOURCEW(32514) /* IDC_WAIT */));
    return true;
}

void BusyWindow::answerSystem() const
{
    // Looking at the queue delivers the messages other threads and programs
    // sent (WM_SETCURSOR, WM_GETOBJECT, WM_NULL) and tells Windows the
    // window is alive; only paint messages are taken from it.
    MSG message;
    for (int paints = 0; paints < kPaintsPerPulse && PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints)
        DispatchMessageW(&message);
    PeekMessageW(&message, nullptr, WM_NULL, WM_NULL, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

} // namespace win32
