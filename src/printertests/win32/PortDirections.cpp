#include "PortDirections.h"

#include "SystemPortInventory.h"

namespace {

// The system's tables, read afresh at every question: one reader serves all.
const SystemPortInventory& systemInventory()
{
    static const SystemPortInventory inventory;
    return inventory;
}

} // namespace

PortDirections::PortDirections(const PrinterPorts& ports)
    : WindowsPortDirections(ports.serialOffset, systemInventory())
{
}
