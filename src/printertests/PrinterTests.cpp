/*
 * Hooks the tests into the window; every hooked lambda and the port guide pointer refer to this
 * object's members.
 */
#include "PrinterTests.h"

#include "AliasTable.h"
#include "CashDrawerTest.h"
#include "PrintTest.h"

PrinterTests::PrinterTests(PrinterPorts ports)
    : ports_(std::move(ports)), MSComm1(ports_.dosDevices, ports_.stallLimit), portDirections_(ports_)
{
}

void PrinterTests::attachTo(WindowModel& window)
{
    window.attachLoad([this](WindowModel&) { defineAliases(ports_.dosDevices); });
    window.attachCashDrawerTest([this](WindowModel& model) { runCashDrawerTest(requestFrom(model, ports_.serialOffset), ports_); });
    window.attachPrintTest(
        [this](WindowModel& model) { runPrintTest(requestFrom(model, ports_.serialOffset), ports_, MSComm1); });
    window.attachPortGuide(&portDirections_);
}
