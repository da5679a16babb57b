// The Win32 window, made for real under Wine: where the layout lets a
// frame's bottom border lie on the frame below it (px9tester9x: the cash
// drawer frame over the handshake frame; px9tester: the port frame over the
// print content frame), the upper frame lies above, so its border shows.
#include "Deliverable.h"
#include "TesterWindow.h"
#include "WindowModel.h"

#include <gtest/gtest.h>

namespace {

// Whether lower lies beneath upper among their siblings.
bool beneath(HWND lower, HWND upper)
{
    for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
        if (next == lower)
            return true;
    return false;
}

TEST(TesterWindow, FramesBordersLieAboveTheFrameBelow)
{
    struct Row {
        Deliverable deliverable;
        const char* upper;
        const char* lower;
    };
    for (const Row& row : {Row{px9tester9xDeliverable(), "Frame3", "Han"}, Row{px9testerDeliverable(), "Frame1", "Frame2"}}) {
        WindowModel model;
        win32::TesterWindow window(model, row.deliverable, GetModuleHandleW(nullptr));
        EXPECT_TRUE(beneath(window.control(row.lower), window.control(row.upper))) << row.deliverable.name;
        // A frame's controls still lie above it.
        EXPECT_TRUE(beneath(window.control(row.lower), window.control("Hand"))) << row.deliverable.name;
    }
}

} // namespace
