// PortDirections (Windows): the port guide the printer tests attach to the
// window: WindowsPortDirections over what this computer's own tables say
// (SystemPortInventory). Nothing is offered for connecting: on Windows a
// port's number is given in Device Manager.
#pragma once

#include "PrinterPorts.h"
#include "WindowsPortDirections.h"

class PortDirections : public WindowsPortDirections {
public:
    explicit PortDirections(const PrinterPorts& ports);
};
