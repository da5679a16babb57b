// TesterWindow (Win32): the tester's window with the standard Windows
// controls. It lays the controls out as the build's layout says, at the
// window's DPI (a twip is 1/1440 inch), shows the window model's state, and
// passes the operator's clicks and edits to the model as its events. It
// holds no state of its own beyond the handles of its controls.
//
// Keyboard: Tab and Shift+Tab follow the layout's tab order over the
// controls that are shown and enabled; Enter and Escape go to the control
// that has the focus and start nothing (there is no default or cancel
// button, and no dialog manager that would invent one).
#pragma once

#include "AccessibleAnnotations.h"
#include "BannerBitmap.h"
#include "BusyWindow.h"
#include "Deliverable.h"
#include "OwnedHandles.h"
#include "WindowModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace win32 {

class TesterWindow {
public:
    // Creates the window hidden; show() shows it with the focus where the
    // model says. A window or class Windows refuses is a Failure.
    TesterWindow(WindowModel& model, const Deliverable& deliverable, HINSTANCE instance);
    ~TesterWindow();
    TesterWindow(const TesterWindow&) = delete;
    TesterWindow& operator=(const TesterWindow&) = delete;

    HWND handle() const { return window_; }
    // The window of a control, by its designer name; nullptr for none.
    HWND control(std::string_view name) const;

    void show(int showCommand);
    // Takes the window's messages until the program ends; its exit status:
    // 0 after Command5 or the close box, 1 after a failure.
    int run();

private:
    struct Item {
        const Placement* placement;
        HWND window = nullptr;
        HWND edit = nullptr;  // a list's edit field
        Control* state = nullptr;
        WindowModel::ClickEvent click = nullptr;
    };

    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls();
    void keepFrameBordersVisible();
    void addToolTips();
    void layOut(UINT dpi);
    POINT origin(const Placement& placement, UINT dpi) const;
    void refresh();
    void command(WORD id, WORD code);
    void listEdited(Item& item, bool picked);
    LRESULT toolTipText(NMHDR* header);
    Item* itemOf(HWND window);
    bool canTakeFocus(const Item& item) const;
    void focus(const Item& item);
    void moveFocus(bool backwards);
    void keepFocusVisible();
    void showFailure(const std::string& message);
    void end(int status);
    void annotate();
    HFONT font() const;

    WindowModel& model_;
    Deliverable deliverable_;
    HINSTANCE instance_;
    OwnedFont font_;           // nullptr: the stock GUI font; outlives the window that shows it
    HWND window_ = nullptr;    // owned by windowOwner_ once created
    OwnedWindow windowOwner_;
    HWND toolTips_ = nullptr;  // owned by the window, destroyed with it
    ShownBitmap banner_;       // handed back before the window goes
    std::unique_ptr<BusyWindow> busy_;
    std::unique_ptr<AccPropAnnotator> annotator_;
    std::vector<Item> items_;
    HWND lastFocus_ = nullptr;
    std::wstring toolTipText_;
    bool refreshing_ = false;
    int exitStatus_ = 0;
};

} // namespace win32
