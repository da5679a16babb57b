// PortMenu (Win32): the context menu of the port lists Port and LPort, as the
// Qt window has it: "Connect COM1 to" with the serial ports the computer has,
// "Printer" with the installed printers, "Network printer..." and "Default
// device", then the edit field's own entries. A right-click anywhere on the
// list (its text or its arrow) or Shift+F10 in it opens it.
#pragma once

#include "WindowModel.h"

#include <windows.h>

namespace win32 {

// The menu for list, on combo and its edit field, until they are destroyed.
void attachPortMenu(WindowModel& model, const Control& list, HWND combo, HWND edit);

// Shows it at a screen point; (-1, -1) for the keyboard: below the list.
void showPortMenu(WindowModel& model, const Control& list, HWND combo, HWND edit, POINT at);

} // namespace win32
