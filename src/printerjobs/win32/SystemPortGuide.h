// SystemPortGuide (Windows): the port guide the printer tests attach to the
// window: WindowsPortGuide over what this computer's own tables say
// (SystemPortInventory), and the operator's connections kept in the user's
// registry (PortChoices), which the window's port menu changes.
#pragma once

#include "PrinterPorts.h"
#include "WindowsPortGuide.h"

class SystemPortGuide : public WindowsPortGuide {
public:
    explicit SystemPortGuide(const PrinterPorts& ports);
};
