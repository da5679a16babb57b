/*
 * Owns the port settings, the serial control and the port guide, and attaches the tester's actions
 * to the window as callbacks.
 */
#include "PrinterActions.h"

#include "AliasTable.h"
#include "DrawerKick.h"
#include "PrintJob.h"
#include "SystemPortGuide.h"

// ports_ is declared first, so it is filled before MSComm1 and portGuide_ read its fields.
PrinterActions::PrinterActions(PrinterPorts ports)
    : ports_(std::move(ports)), MSComm1(ports_.dosDevices, ports_.stallLimit),
      portGuide_(std::make_unique<SystemPortGuide>(ports_))
{
}

PrinterActions::~PrinterActions() = default;

void PrinterActions::attachTo(WindowModel& window)
{
    // Each callback captures this, which is why the window must not outlive the object.
    window.attachLoad([this](WindowModel&) { defineAliases(ports_.dosDevices); });
    window.attachCashDrawerTest([this](WindowModel& model) { runCashDrawerTest(requestFrom(model, ports_.serialOffset), ports_); });
    window.attachPrintTest(
        [this](WindowModel& model) { runPrintTest(requestFrom(model, ports_.serialOffset), ports_, MSComm1); });
    window.attachPortGuide(portGuide_.get());
}
