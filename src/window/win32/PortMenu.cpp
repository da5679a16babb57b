/*
 * Builds and runs the right-click menu of a port list. attachPortMenu subclasses the combo box and
 * its edit field with one shared Attached record. WM_CONTEXTMENU in either window calls
 * showPortMenu, which asks the model for its offer, builds the popup, tracks it until the operator
 * chooses and acts on the returned id. Device ids map back to targets, the network printer entry
 * opens a modal dialog built in memory, and the edit entries become edit-control messages.
 */
#include "PortMenu.h"

#include "Translation.h"
#include "WideText.h"

#include <commctrl.h>
#include <string>
#include <vector>

namespace win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x50583925;  // this menu's subclass of a list and its edit field

// Command ids of the menu: the offered devices first, then fixed entries.
enum : UINT {
    // Device ids start at 100, clear of the fixed entries 1 to 8; 0 stays free because
    // TrackPopupMenu returns 0 when nothing is chosen.
    kNetworkPrinter = 1,
    kDefaultDevice,
    kUndo,
    kCut,
    kCopy,
    kPaste,
    kDelete,
    kSelectAll,
    kFirstDevice = 100,
};

// The dialog's controls.
enum : WORD { kHostField = 101, kPortField = 102 };

struct Attached {
    WindowModel* model;
    const Control* list;
    HWND combo;
    HWND edit;
};

// A label as the menu shows it: "&" stays a character, and a long label
// keeps its start and end.
std::wstring menuLabel(const std::string& label)
{
    constexpr std::size_t kLongest = 80;
    std::wstring text = toWide(label);
    for (wchar_t& c : text)
        if (c < L' ')
            c = L' ';
    if (text.size() > kLongest)
        text = text.substr(0, kLongest / 2 - 1) + L'\u2026' + text.substr(text.size() - (kLongest / 2 - 1));
    std::wstring escaped;
    for (const wchar_t c : text) {
        escaped += c;
        // A lone "&" marks a mnemonic in menu text; doubled, "R&D" shows as written.
        if (c == L'&')
            escaped += L'&';
    }
    return escaped;
}

void append(HMENU menu, UINT flags, UINT_PTR id, const std::string& text)
{
    AppendMenuW(menu, flags, id, menuLabel(text).c_str());
}

// ---- The network printer dialog: host and port, 9100 by default. ----

struct DialogState {
    WindowModel* model;
    const Control* list;
};

std::wstring fieldText(HWND dialog, int id)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(GetDlgItem(dialog, id))) + 1, L'\0');
    text.resize(std::size_t(GetDlgItemTextW(dialog, id, text.data(), int(text.size()))));
    return text;
}

std::string trimmed(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // "  host\t" becomes "host", and an all-blank field becomes empty.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

INT_PTR CALLBACK networkDialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SetDlgItemTextW(dialog, kPortField, L"9100");
        SetFocus(GetDlgItem(dialog, kHostField));
        // FALSE because the host field already has the focus; TRUE would let the dialog manager
        // choose it.
        return FALSE;
    case WM_COMMAND: {
        auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
        if (LOWORD(wParam) == IDOK) {
            // Only what the program can open is kept; anything else is
            // refused in a notice and the dialog stays open to be corrected.
            if (state->model->connectNetworkPrinter(*state->list, trimmed(toUtf8(fieldText(dialog, kHostField))),
                                                    trimmed(toUtf8(fieldText(dialog, kPortField)))))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    }
    default:
        break;
    }
    return FALSE;
}

// An in-memory dialog template, built item by item (DLGTEMPLATE and
// DLGITEMTEMPLATE, each aligned on a DWORD).
class DialogTemplate {
public:
    DialogTemplate(const std::wstring& title, short width, short height)
    {
        align();
        DLGTEMPLATE header{};
        header.style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        header.cx = width;
        header.cy = height;
        add(&header, sizeof header);
        // An offset, not a pointer: the vector reallocates as items are added, so the count is
        // reached through data() each time.
        countAt_ = offsetof(DLGTEMPLATE, cdit);
        word(0);  // no menu
        word(0);  // the standard class
        text(title);
        // DS_SETFONT requires a point size and a typeface after the title.
        word(9);
        text(L"MS Shell Dlg");
    }
    void item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD controlClass, const std::wstring& caption)
    {
        // Each DLGITEMTEMPLATE must start on a DWORD boundary, after the previous item's
        // variable-length text.
        align();
        DLGITEMTEMPLATE entry{};
        entry.style = style | WS_CHILD | WS_VISIBLE;
        entry.x = x;
        entry.y = y;
        entry.cx = cx;
        entry.cy = cy;
        entry.id = id;
        add(&entry, sizeof entry);
        // 0xFFFF means the next word is a predefined class atom rather than a class name.
        word(0xFFFF);
        word(controlClass);
        text(caption);
        word(0);  // no creation data
        // Raises the header's item count so the dialog manager creates this item.
        ++*reinterpret_cast<WORD*>(bytes_.data() + countAt_);
    }
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

private:
    void add(const void* data, std::size_t size)
    {
        const auto* from = static_cast<const BYTE*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
    }
    void word(WORD value) { add(&value, sizeof value); }
    void text(const std::wstring& value) { add(value.c_str(), (value.size() + 1) * sizeof(wchar_t)); }
    void align()
    {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }

    std::vector<BYTE> bytes_;
    std::size_t countAt_ = 0;
};

void askForNetworkPrinter(WindowModel& model, const Control& list, HWND owner)
{
    constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;
    // Positions and sizes are in dialog units, which scale with the dialog's font.
    DialogTemplate dialog(toWide(translate("PortMenu", "Network printer")), 200, 70);
    dialog.item(SS_LEFT, 7, 9, 40, 10, 0xFFFF, kStatic, toWide(translate("PortMenu", "Host:")));
    dialog.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 7, 143, 13, kHostField, kEdit, L"");
    dialog.item(SS_LEFT, 7, 28, 40, 10, 0xFFFF, kStatic, toWide(translate("PortMenu", "Port:")));
    dialog.item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 26, 60, 13, kPortField, kEdit, L"");
    dialog.item(WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 49, 50, 14, IDOK, kButton, toWide(translate("PortMenu", "OK")));
    dialog.item(WS_TABSTOP | BS_PUSHBUTTON, 143, 49, 50, 14, IDCANCEL, kButton,
                toWide(translate("PortMenu", "Cancel")));
    // The state can live on the stack: the modal call returns only after the dialog has ended.
    DialogState state{&model, &list};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), owner, networkDialogProcedure,
                            reinterpret_cast<LPARAM>(&state));
}

// ---- The menu ----

// The connect submenu; every device's target by its command id in targets.
HMENU connectMenu(const ConnectMenu& offer, std::vector<std::string>& targets)
{
    HMENU connectTo = CreatePopupMenu();
    HMENU printers = CreatePopupMenu();
    bool anySerial = false;
    for (const ConnectChoice& choice : offer.devices) {
        // The first offered device gets id 100, the next 101, each at its own index in targets.
        const UINT id = kFirstDevice + UINT(targets.size());
        targets.push_back(choice.target);
        const bool queue = choice.target.rfind("printer:", 0) == 0;
        append(queue ? printers : connectTo, MF_STRING, id, choice.label);
        anySerial = anySerial || !queue;
    }
    if (GetMenuItemCount(printers) == 0)
        append(printers, MF_STRING | MF_GRAYED, 0, translate("PortMenu", "(no printer installed)"));
    if (anySerial)
        AppendMenuW(connectTo, MF_SEPARATOR, 0, nullptr);
    // The Printer submenu now belongs to connectTo and is destroyed along with the top menu.
    AppendMenuW(connectTo, MF_POPUP, UINT_PTR(printers), toWide(translate("PortMenu", "Printer")).c_str());
    append(connectTo, MF_STRING, kNetworkPrinter, translate("PortMenu", "Network printer..."));
    append(connectTo, MF_STRING, kDefaultDevice, translate("PortMenu", "Default device"));
    return connectTo;
}

// The edit field's own entries, as its standard menu has them.
void addEditEntries(HMENU menu, HWND edit)
{
    DWORD start = 0, end = 0;
    // Equal start and end mean no selection, so Cut, Copy and Delete are grayed.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const UINT selected = start != end ? MF_STRING : MF_STRING | MF_GRAYED;
    const UINT canUndo = SendMessageW(edit, EM_CANUNDO, 0, 0) ? MF_STRING : MF_STRING | MF_GRAYED;
    const UINT canPaste = IsClipboardFormatAvailable(CF_UNICODETEXT) ? MF_STRING : MF_STRING | MF_GRAYED;
    append(menu, canUndo, kUndo, translate("PortMenu", "&Undo"));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    append(menu, selected, kCut, translate("PortMenu", "Cu&t"));
    append(menu, selected, kCopy, translate("PortMenu", "&Copy"));
    append(menu, canPaste, kPaste, translate("PortMenu", "&Paste"));
    append(menu, selected, kDelete, translate("PortMenu", "&Delete"));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    append(menu, MF_STRING, kSelectAll, translate("PortMenu", "Select &All"));
}

void editCommand(HWND edit, UINT command)
{
    switch (command) {
    case kUndo: SendMessageW(edit, WM_UNDO, 0, 0); break;
    case kCut: SendMessageW(edit, WM_CUT, 0, 0); break;
    case kCopy: SendMessageW(edit, WM_COPY, 0, 0); break;
    case kPaste: SendMessageW(edit, WM_PASTE, 0, 0); break;
    case kDelete: SendMessageW(edit, WM_CLEAR, 0, 0); break;
    case kSelectAll: SendMessageW(edit, EM_SETSEL, 0, -1); break;
    default: break;
    }
}

LRESULT CALLBACK listProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data)
{
    auto* attached = reinterpret_cast<Attached*>(data);
    if (message == WM_CONTEXTMENU) {
        // Screen coordinates. The signed cast keeps negative positions on monitors left of or
        // above the main one. Shift+F10 gives -1, -1.
        showPortMenu(*attached->model, *attached->list, attached->combo, attached->edit,
                     POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
        // Returning here, without DefSubclassProc, keeps the edit field's own menu from opening as
        // well.
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, listProcedure, kSubclassId);
        // Both windows share one record, and it is deleted only when the combo itself goes.
        if (window == attached->combo)
            delete attached;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

void attachPortMenu(WindowModel& model, const Control& list, HWND combo, HWND edit)
{
    auto* attached = new Attached{&model, &list, combo, edit};
    SetWindowSubclass(combo, listProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(attached));
    if (edit)
        SetWindowSubclass(edit, listProcedure, kSubclassId, reinterpret_cast<DWORD_PTR>(attached));
}

void showPortMenu(WindowModel& model, const Control& list, HWND combo, HWND edit, POINT at)
{
    if (at.x == -1 && at.y == -1) {
        RECT box{};
        GetWindowRect(combo, &box);
        at = {box.left, box.bottom};
    }
    HMENU menu = CreatePopupMenu();
    std::vector<std::string> targets;
    const ConnectMenu offer = model.connectMenu(list);
    // Without a title there is no connect submenu, only the edit entries.
    if (!offer.title.empty()) {
        AppendMenuW(menu, MF_POPUP, UINT_PTR(connectMenu(offer, targets)), menuLabel(offer.title).c_str());
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    if (edit)
        addEditEntries(menu, edit);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND, and TPM_NONOTIFY sends
    // the owner no menu notifications.
    const UINT chosen = UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                                            GetParent(combo), nullptr));
    DestroyMenu(menu);
    // The range test keeps any other id from indexing past targets.
    if (chosen >= kFirstDevice && chosen - kFirstDevice < targets.size())
        model.connectPort(list, targets[chosen - kFirstDevice]);
    else if (chosen == kNetworkPrinter)
        askForNetworkPrinter(model, list, GetParent(combo));
    else if (chosen == kDefaultDevice)
        model.connectPort(list, offer.defaultTarget);
    else if (edit && chosen)
        editCommand(edit, chosen);
}

} // namespace win32
