// The tester program on Windows. PX9_SERIAL_OFFSET, set by the executable's
// target, chooses the build: 0 for px9tester9x, 4 for px9tester.
#include "Deliverable.h"
#include "DosDevices.h"
#include "OperatorLanguage.h"
#include "PrinterActions.h"
#include "Failure.h"
#include "TesterWindow.h"
#include "ViewContract.h"
#include "WideText.h"
#include "WindowModel.h"

#include <memory>
#include <windows.h>

#ifndef PX9_SERIAL_OFFSET
#error "PX9_SERIAL_OFFSET must be set by the executable's target"
#endif

namespace {

// DLLs that the program or a system DLL loads by name later come from
// System32 only, never from the program's folder, which may be a Downloads
// folder where anyone can drop a DLL. Looked up at run time: Windows 7 has
// the call only with update KB2533623.
void loadDllsFromSystem32Only()
{
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDirectories =
        kernel ? reinterpret_cast<SetDirectories>(
                     reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
               : nullptr;
    if (setDirectories)
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    loadDllsFromSystem32Only();
    // A port that is not there is reported by the program, never by a
    // system dialog of its own.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const Deliverable deliverable = deliverableForSerialOffset(PX9_SERIAL_OFFSET);
    const win32::OperatorLanguage language;

    PrinterActions printerActions(PrinterPorts{DosDevices::forCurrentUser(), deliverable.serialOffset});
    WindowModel model;
    printerActions.attachTo(model);
    std::unique_ptr<win32::TesterWindow> window;
    try {
        window = std::make_unique<win32::TesterWindow>(model, deliverable, instance);
    } catch (const Failure& failure) {
        // The failure rule, without the window that would show it.
        const FailureReport report = reportFailure(deliverable, failure.what());
        MessageBoxW(nullptr, toWide(report.boxText).c_str(), toWide(report.boxTitle).c_str(), MB_OK | MB_ICONERROR);
        return report.exitStatus;
    }
    model.load();
    if (model.failed())
        return 1;  // reported already; the message loop that would end with it never started
    window->show(showCommand);
    return window->run();
}
