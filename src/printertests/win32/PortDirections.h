// PortDirections (Windows): the port guide the printer tests attach to the
// window: WindowsPortDirections over what this computer's own tables say
// (SystemPortInventory), and the operator's connections kept in the user's
// registry (PortChoices), which the window's port menu changes.
#pragma once

#include "PrinterPorts.h"
#include "WindowsPortDirections.h"

class PortDirections : public WindowsPortDirections {
public:
    explicit PortDirections(const PrinterPorts& ports);
};
