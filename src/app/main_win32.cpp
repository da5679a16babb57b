// The tester program on Windows. PX9_SERIAL_OFFSET, set by the executable's
// target, chooses the build: 0 for px9tester9x, 4 for px9tester.
#include "Deliverable.h"
#include "DosDevices.h"
#include "OperatorLanguage.h"
#include "PrinterTests.h"
#include "Failure.h"
#include "TesterWindow.h"
#include "ViewContract.h"
#include "WideText.h"
#include "WindowModel.h"

#include <cstdio>
#include <memory>
#include <windows.h>

#ifndef PX9_SERIAL_OFFSET
#error "PX9_SERIAL_OFFSET must be set by the executable's target"
#endif

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand)
{
    // A port that is not there is reported by the program, never by a
    // system dialog of its own.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const Deliverable deliverable = deliverableForSerialOffset(PX9_SERIAL_OFFSET);
    const win32::OperatorLanguage language;

    PrinterTests printerTests(PrinterPorts{DosDevices::forCurrentUser(), deliverable.serialOffset});
    WindowModel model;
    printerTests.attachTo(model);
    std::unique_ptr<win32::TesterWindow> window;
    try {
        window = std::make_unique<win32::TesterWindow>(model, deliverable, instance);
    } catch (const Failure& failure) {
        // The failure rule, without the window that would show it.
        const FailureReport report = failureReportOf(deliverable, failure.what());
        std::fputs(report.errorLine.c_str(), stderr);
        MessageBoxW(nullptr, toWide(report.boxText).c_str(), toWide(report.boxTitle).c_str(), MB_OK | MB_ICONERROR);
        return report.exitStatus;
    }
    model.load();
    if (model.failed())
        return 1;  // reported already; the message loop that would end with it never started
    window->show(showCommand);
    return window->run();
}
