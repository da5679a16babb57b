#include "TesterWindow.h"

#include "Dpi.h"
#include "Failure.h"
#include "DeviceError.h"
#include "PortMenu.h"
#include "Translation.h"
#include "ViewContract.h"
#include "WideText.h"

#include <commctrl.h>

namespace win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"Px9TesterWindow";
// Not WS_CLIPCHILDREN: a frame draws only its border and caption, the
// window's background shows inside it.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = 0;
// Control identifiers: the first control of the layout, then one up per
// control. They stay clear of IDOK (1) and IDCANCEL (2).
constexpr WORD kFirstControlId = 100;
#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif
// Posted to end the program once the event that ends it has returned.
constexpr UINT kEndMessage = WM_APP + 1;
// Posted once the window shows: the accessible texts, off the way to the first paint.
constexpr UINT kAnnotateMessage = WM_APP + 2;
// The drop-down part of a list shows this many entries before it scrolls.
constexpr int kVisibleEntries = 10;
// Tooltips wrap at this width, in twips (about 4 inches).
constexpr int kToolTipWidthTwips = 5760;

// Window class and style of each kind of control. Every control clips its
// siblings, so that where two overlap the later one of the layout is drawn.
struct ControlClass {
    const wchar_t* className;
    DWORD style;
};

ControlClass controlClassOf(ControlKind kind)
{
    constexpr DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (kind) {
    case ControlKind::Picture:
        return {L"STATIC", child | SS_BITMAP};
    case ControlKind::Frame:
        return {L"BUTTON", child | BS_GROUPBOX};
    case ControlKind::Label:
        return {L"STATIC", child | SS_LEFT | SS_NOPREFIX};
    case ControlKind::List:
        // Editable, the edit field scrolls for any length of text, the
        // entries stay as designed (no CBS_SORT).
        return {WC_COMBOBOXW, child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL};
    case ControlKind::Option:
        // Not an automatic radio button: the model decides what is selected.
        return {L"BUTTON", child | WS_TABSTOP | BS_RADIOBUTTON};
    case ControlKind::Button:
        return {L"BUTTON", child | WS_TABSTOP | BS_PUSHBUTTON};
    }
    return {L"STATIC", child};
}

std::wstring windowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

// What Windows refused while the window was being made, as a failure of
// start-up; nothing is used after it.
[[noreturn]] void failCreating(const char* what)
{
    const DWORD error = GetLastError();
    throw Failure(FailureKind::Other, withArgs(translate("TesterWindow", "Windows could not create the window (%1): %2"),
                                               {what, systemReason(error)}));
}

HWND checked(HWND window, const char* what)
{
    if (!window)
        failCreating(what);
    return window;
}

void registerWindowClass(HINSTANCE instance, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512) /* IDC_ARROW */);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // The program's icon (resource "APPICON"), large and small.
    windowClass.hIcon = LoadIconW(instance, L"APPICON");
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"APPICON", IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (!RegisterClassExW(&windowClass))
        failCreating("RegisterClassExW");
}

} // namespace

TesterWindow::TesterWindow(WindowModel& model, const Deliverable& deliverable, HINSTANCE instance)
    : model_(model), deliverable_(deliverable), instance_(instance)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (!GetClassInfoExW(instance_, kWindowClass, &existing))
        registerWindowClass(instance_, &TesterWindow::windowProcedure);

    const WindowLayout& layout = deliverable_.layout;
    windowOwner_.reset(checked(CreateWindowExW(kWindowExStyle, kWindowClass, toWide(layout.caption).c_str(),
                                               kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                               CW_USEDEFAULT, nullptr, nullptr, instance_, this),
                               "CreateWindowExW"));
    busy_ = std::make_unique<BusyWindow>(window_);
    createControls();
    keepFrameBordersVisible();
    addToolTips();

    // The window's size at its DPI, at the position Windows chose.
    const UINT dpi = dpiOf(window_);
    const SIZE size = windowSizeForClient(twipsAtDpi(layout.clientWidth, dpi), twipsAtDpi(layout.clientHeight, dpi),
                                          kWindowStyle, kWindowExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layOut(dpi);

    model_.setChangeObserver([this] { refresh(); });
    model_.setExitHandler([this] { end(0); });
    model_.setFailureHandler([this](const std::string& message) { showFailure(message); });
    model_.setBusyHandler([this](bool running) { busy_->setBusy(running); });
    // A connection the port menu could not make: the operator reads why, and the window goes on.
    model_.setNoticeHandler([this](const std::string& message) {
        MessageBoxW(GetActiveWindow(), toWide(message).c_str(), toWide(deliverable_.name).c_str(),
                    MB_OK | MB_ICONWARNING);
    });
    refresh();
    lastFocus_ = control(kFirstFocus);
}

TesterWindow::~TesterWindow()
{
    model_.setChangeObserver({});
    model_.setExitHandler({});
    model_.setFailureHandler({});
    model_.setBusyHandler({});
    model_.setNoticeHandler({});
    // The annotations and the banner go back while their windows are there.
    annotator_.reset();
    banner_.show(nullptr, OwnedBitmap());
    busy_.reset();
    windowOwner_.reset();
}

HWND TesterWindow::control(std::string_view name) const
{
    for (const Item& item : items_)
        if (item.placement->name == name)
            return item.window;
    return nullptr;
}

// Builds every control in containment order, each above the ones before
// it, so that a frame lies under its children and, where the contact
// labels overlap, a later label lies above an earlier one.
void TesterWindow::createControls()
{
    const std::vector<Placement>& placements = deliverable_.layout.controls;
    items_.reserve(placements.size());
    for (std::size_t index = 0; index < placements.size(); ++index) {
        const Placement& placement = placements[index];
        Item item{&placement};
        // The model's table gives the control's state and click event.
        if (const ControlEntry* entry = WindowModel::entry(placement.name)) {
            item.state = entry->state ? &(model_.*(entry->state)) : nullptr;
            item.click = entry->click;
        }
        const ControlClass controlClass = controlClassOf(placement.kind);
        // Controls without a state in the model are always shown.
        const DWORD visible = item.state ? 0 : WS_VISIBLE;
        item.window = checked(CreateWindowExW(0, controlClass.className, toWide(placement.caption).c_str(),
                                              controlClass.style | visible, 0, 0, 0, 0, window_,
                                              reinterpret_cast<HMENU>(UINT_PTR(kFirstControlId + index)),
                                              instance_, nullptr),
                              "CreateWindowExW");
        SetWindowPos(item.window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (placement.kind == ControlKind::List) {
            for (const std::string& entry : item.state->list)
                SendMessageW(item.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(toWide(entry).c_str()));
            SendMessageW(item.window, CB_LIMITTEXT, 0, 0);  // no limit
            SendMessageW(item.window, CB_SETMINVISIBLE, kVisibleEntries, 0);
            SetWindowTextW(item.window, toWide(item.state->text).c_str());
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(item.window, &info))
                item.edit = info.hwndItem;
            if (placement.name == "Port" || placement.name == "LPort")
                attachPortMenu(model_, *item.state, item.window, item.edit);
        }
        items_.push_back(item);
    }
}

// Where a frame's bottom border lies on the top edge of the frame below it
// (the layout overlaps some by a pixel), the lower frame goes beneath the
// upper one: a frame paints its whole top edge with the window's
// background, which would hide the upper frame's border.
void TesterWindow::keepFrameBordersVisible()
{
    const auto frame = [&](const Item& item) { return item.placement->kind == ControlKind::Frame; };
    for (const Item& lower : items_) {
        if (!frame(lower))
            continue;
        const POINT lowerCorner = origin(*lower.placement, kTwipsPerInch);
        for (const Item& upper : items_) {
            if (!frame(upper) || &upper == &lower)
                continue;
            const POINT upperCorner = origin(*upper.placement, kTwipsPerInch);
            const int upperBottom = upperCorner.y + upper.placement->height;
            const bool side = upperCorner.x < lowerCorner.x + lower.placement->width
                && lowerCorner.x < upperCorner.x + upper.placement->width;
            if (side && upperCorner.y < lowerCorner.y && upperBottom > lowerCorner.y)
                SetWindowPos(lower.window, upper.window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

// The port controls say where their name leads; the text is worked out
// afresh when a tip is about to show.
void TesterWindow::addToolTips()
{
    toolTips_ = checked(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_NOFADE | TTS_NOANIMATE,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                                        instance_, nullptr),
                        "CreateWindowExW");
    for (const Item& item : items_) {
        if (!carriesPortToolTip(item.placement->name))
            continue;
        for (HWND tool : {item.window, item.edit}) {
            if (!tool)
                continue;
            TOOLINFOW info{};
            info.cbSize = TTTOOLINFOW_V2_SIZE;
            info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            info.hwnd = window_;
            info.uId = reinterpret_cast<UINT_PTR>(tool);
            info.hinst = instance_;
            info.lpszText = LPSTR_TEXTCALLBACKW;
            SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        }
    }
}

// The top-left corner of a control in the client area: a frame's children
// are placed relative to the frame.
POINT TesterWindow::origin(const Placement& placement, UINT dpi) const
{
    POINT corner{twipsAtDpi(placement.left, dpi), twipsAtDpi(placement.top, dpi)};
    if (placement.container != "Form1") {
        const Placement& frame = deliverable_.layout.at(placement.container);
        corner.x += twipsAtDpi(frame.left, dpi);
        corner.y += twipsAtDpi(frame.top, dpi);
    }
    return corner;
}

// Places every control, sets the font and draws the banner for dpi; again
// whenever the window moves to a screen of another DPI.
void TesterWindow::layOut(UINT dpi)
{
    OwnedFont previousFont = std::move(font_);  // deleted once no control shows it
    font_.reset(createMessageFont(dpi));
    int listBorder = -1;  // a closed list's height less its entries' height; -1 until measured
    for (Item& item : items_) {
        const Placement& placement = *item.placement;
        const POINT corner = origin(placement, dpi);
        const int width = twipsAtDpi(placement.width, dpi);
        const int height = twipsAtDpi(placement.height, dpi);
        SendMessageW(item.window, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
        if (placement.kind == ControlKind::List) {
            // The window's height includes the drop-down part; the edit
            // field's height is the entries' height plus the border, set so
            // that the closed list is as high as designed. The border is the
            // same for every list at one DPI: measured on the first, it sets
            // the others' entry height before they are placed, which saves
            // resizing each list again (start-up time).
            if (listBorder >= 0 && height - listBorder >= 1)
                SendMessageW(item.window, CB_SETITEMHEIGHT, WPARAM(-1), height - listBorder);
            SetWindowPos(item.window, nullptr, corner.x, corner.y, width, height * (kVisibleEntries + 1),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            for (int attempt = 0; attempt < 2; ++attempt) {
                RECT closed{};
                GetWindowRect(item.window, &closed);
                const LRESULT entryHeight = SendMessageW(item.window, CB_GETITEMHEIGHT, WPARAM(-1), 0);
                listBorder = int(closed.bottom - closed.top - entryHeight);
                const LRESULT wanted = entryHeight + height - (closed.bottom - closed.top);
                if (wanted == entryHeight || wanted < 1)
                    break;
                SendMessageW(item.window, CB_SETITEMHEIGHT, WPARAM(-1), wanted);
            }
        } else {
            SetWindowPos(item.window, nullptr, corner.x, corner.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (placement.kind == ControlKind::Picture) {
            const WindowLayout& layout = deliverable_.layout;
            banner_.show(item.window, OwnedBitmap(createBannerBitmap(instance_, layout.bannerWidth,
                                                                     layout.bannerHeight, SIZE{width, height})));
        }
    }
    SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, twipsAtDpi(kToolTipWidthTwips, dpi));
    SendMessageW(toolTips_, WM_SETFONT, reinterpret_cast<WPARAM>(font()), FALSE);
    InvalidateRect(window_, nullptr, TRUE);
}

HFONT TesterWindow::font() const
{
    return font_ ? font_.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void TesterWindow::show(int showCommand)
{
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    focus(*itemOf(lastFocus_));
    PostMessageW(window_, kAnnotateMessage, 0, 0);
}

// Every control's accessible name and description, from the model.
void TesterWindow::annotate()
{
    if (annotator_)
        return;
    annotator_ = std::make_unique<AccPropAnnotator>();
    std::vector<AnnotatedControl> controls;
    for (const Item& item : items_)
        controls.push_back({item.placement, item.window, item.edit});
    annotateControls(*annotator_, controls);
}

// A list takes the focus with its whole text selected, so that typing
// replaces it, and shows the text from its start.
void TesterWindow::focus(const Item& item)
{
    SetFocus(item.window);
    if (item.edit)
        SendMessageW(item.edit, EM_SETSEL, WPARAM(GetWindowTextLengthW(item.edit)), 0);
}

int TesterWindow::run()
{
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab moves through the layout's tab order, from any control.
        const bool ours = message.hwnd == window_ || IsChild(window_, message.hwnd);
        if (ours && message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
            moveFocus(GetKeyState(VK_SHIFT) < 0);
            continue;
        }
        if (ours && message.message == WM_CHAR && message.wParam == L'\t')
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return exitStatus_;
}

LRESULT CALLBACK TesterWindow::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* creating = static_cast<TesterWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        creating->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* self = reinterpret_cast<TesterWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handleMessage(message, wParam, lParam);
}

LRESULT TesterWindow::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY:
        if (reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOW)
            return toolTipText(reinterpret_cast<NMHDR*>(lParam));
        break;
    case WM_ACTIVATE:
        // The focus comes back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (HWND focus = GetFocus(); focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_)) {
            SetFocus(lastFocus_);
        }
        return 0;
    case WM_DPICHANGED: {
        const UINT dpi = LOWORD(wParam);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        const WindowLayout& layout = deliverable_.layout;
        const SIZE size = windowSizeForClient(twipsAtDpi(layout.clientWidth, dpi),
                                              twipsAtDpi(layout.clientHeight, dpi), kWindowStyle, kWindowExStyle, dpi);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top, size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        layOut(dpi);
        return 0;
    }
    case WM_SETCURSOR:
        if (busy_ && busy_->setCursor())
            return TRUE;
        break;
    case kAnnotateMessage:
        annotate();
        return 0;
    case WM_CLOSE:
        model_.closeWindow();
        return 0;
    case kEndMessage:
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(exitStatus_);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TesterWindow::command(WORD id, WORD code)
{
    if (id < kFirstControlId || id >= kFirstControlId + items_.size())
        return;  // IDOK and IDCANCEL among them: Enter and Escape start nothing
    Item& item = items_[id - kFirstControlId];
    switch (item.placement->kind) {
    case ControlKind::Option:
    case ControlKind::Button:
        if (code == BN_CLICKED && item.click) {
            (model_.*item.click)();
            refresh();
        }
        break;
    case ControlKind::List:
        if (code == CBN_EDITCHANGE)
            listEdited(item, false);
        else if (code == CBN_SELCHANGE)
            listEdited(item, true);
        break;
    default:
        break;
    }
}

// picked: an entry was chosen from the drop-down part, whose text the edit
// field takes only after this notification.
void TesterWindow::listEdited(Item& item, bool picked)
{
    if (refreshing_)
        return;
    std::wstring text;
    const LRESULT entry = picked ? SendMessageW(item.window, CB_GETCURSEL, 0, 0) : CB_ERR;
    if (entry != CB_ERR) {
        text.resize(std::size_t(SendMessageW(item.window, CB_GETLBTEXTLEN, WPARAM(entry), 0)) + 1);
        text.resize(std::size_t(SendMessageW(item.window, CB_GETLBTEXT, WPARAM(entry),
                                             reinterpret_cast<LPARAM>(text.data()))));
    } else {
        text = windowText(item.window);
    }
    model_.editText(*item.state, toUtf8(text));
}

LRESULT TesterWindow::toolTipText(NMHDR* header)
{
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    const Item* item = itemOf(reinterpret_cast<HWND>(header->idFrom));
    if (item && item->state)
        model_.describeAboutToShow(*item->state);
    toolTipText_ = item && item->state ? toWide(item->state->toolTip) : std::wstring();
    info->lpszText = toolTipText_.data();
    info->szText[0] = L'\0';
    info->hinst = nullptr;
    return 0;
}

TesterWindow::Item* TesterWindow::itemOf(HWND window)
{
    for (Item& item : items_)
        if (window && (item.window == window || item.edit == window))
            return &item;
    return nullptr;
}

bool TesterWindow::canTakeFocus(const Item& item) const
{
    const ControlKind kind = item.placement->kind;
    return (kind == ControlKind::List || kind == ControlKind::Option || kind == ControlKind::Button)
        && IsWindowVisible(item.window) && IsWindowEnabled(item.window);
}

// The next control in the tab order that is shown and enabled; frames and
// labels are passed over.
void TesterWindow::moveFocus(bool backwards)
{
    const std::vector<std::string>& order = deliverable_.layout.tabOrder;
    const Item* current = itemOf(GetFocus());
    std::size_t at = order.size();
    for (std::size_t i = 0; current && i < order.size(); ++i)
        if (order[i] == current->placement->name)
            at = i;
    for (std::size_t step = 1; step <= order.size(); ++step) {
        const std::size_t next = backwards ? (at + 2 * order.size() - step) % order.size()
                                           : (at + step) % order.size();
        const Item* item = itemOf(control(order[next]));
        if (!item || !canTakeFocus(*item))
            continue;
        focus(*item);
        return;
    }
}

// A control that loses its place (hidden or disabled while it has the
// focus) hands the focus on to the next one.
void TesterWindow::keepFocusVisible()
{
    if (GetActiveWindow() != window_)
        return;
    const Item* focused = itemOf(GetFocus());
    if (!focused && GetFocus() != window_ && GetFocus() != nullptr)
        return;
    if (!focused || !canTakeFocus(*focused))
        moveFocus(false);
}

// Shows the model's current state on screen.
void TesterWindow::refresh()
{
    refreshing_ = true;
    for (Item& item : items_) {
        if (!item.state)
            continue;
        const Control& state = *item.state;
        if (bool(IsWindowVisible(item.window)) != state.shown)
            ShowWindow(item.window, state.shown ? SW_SHOWNA : SW_HIDE);
        if (bool(IsWindowEnabled(item.window)) != state.enabled)
            EnableWindow(item.window, state.enabled);
        if (item.placement->kind == ControlKind::Option)
            SendMessageW(item.window, BM_SETCHECK, state.selected ? BST_CHECKED : BST_UNCHECKED, 0);
        if (item.placement->kind == ControlKind::List && toUtf8(windowText(item.window)) != state.text)
            SetWindowTextW(item.window, toWide(state.text).c_str());
    }
    refreshing_ = false;
    keepFocusVisible();
}

// The failure rule on screen: one error box titled with the program's name;
// once it is dismissed the program ends with status 1.
void TesterWindow::showFailure(const std::string& message)
{
    const FailureReport report = reportFailure(deliverable_, message);
    MessageBoxW(IsWindowVisible(window_) ? window_ : nullptr, toWide(report.boxText).c_str(),
                toWide(report.boxTitle).c_str(), MB_OK | MB_ICONERROR);
    end(report.exitStatus);
}

void TesterWindow::end(int status)
{
    exitStatus_ = status;
    ShowWindow(window_, SW_HIDE);
    PostMessageW(window_, kEndMessage, 0, 0);
}

} // namespace win32
