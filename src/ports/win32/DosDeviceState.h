// DosDevices::State on Windows: the DOS device namespace names are read from
// and defined in, and the communications calls ports are opened with. The
// current user's table has the system's own; tests put their own in.
#pragma once

#include "CommDriver.h"
#include "DosDevices.h"
#include "DosNameSpace.h"

struct DosDevices::State {
    const DosNameSpace* names = &systemDosNameSpace();
    const CommDriver* driver = &systemCommDriver();
};
