// OwnedHandles: the window's fonts, bitmaps and windows, each released
// exactly once by its owner: a GDI object is deleted, a window destroyed.
// Stock objects are never put in one: Windows owns them.
#pragma once

#include <memory>
#include <type_traits>
#include <windows.h>

namespace win32 {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// For a window whose procedure finds its object through GWLP_USERDATA: the
// object is going, so the messages of the window's destruction no longer
// reach it.
struct WindowDeleter {
    void operator()(HWND window) const
    {
        if (!IsWindow(window))
            return;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
};

using OwnedFont = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectDeleter>;
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

// Gives a static control its bitmap and keeps it alive while shown. The
// control hands back the image it showed before: the previous bitmap of
// ours, or, where common controls 6 made its own copy of a bitmap with an
// alpha channel, that copy, which is then ours to delete.
class ShownBitmap {
public:
    ShownBitmap() = default;
    ShownBitmap(const ShownBitmap&) = delete;
    ShownBitmap& operator=(const ShownBitmap&) = delete;
    ~ShownBitmap() { show(nullptr, OwnedBitmap()); }

    void show(HWND control, OwnedBitmap bitmap)
    {
        if (control)
            control_ = control;
        if (control_ && IsWindow(control_)) {
            auto handedBack = reinterpret_cast<HBITMAP>(
                SendMessageW(control_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get())));
            if (handedBack && handedBack != bitmap_.get() && handedBack != bitmap.get())
                DeleteObject(handedBack);
        }
        bitmap_ = std::move(bitmap);
    }

private:
    HWND control_ = nullptr;
    OwnedBitmap bitmap_;
};

} // namespace win32
