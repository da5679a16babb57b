#include "SystemPortGuide.h"

#include "PortChoices.h"
#include "SystemPortInventory.h"

namespace {

// The system's tables, read afresh at every question: one reader serves all.
const SystemPortInventory& systemInventory()
{
    static const SystemPortInventory inventory;
    return inventory;
}

// The operator's connections in the user's registry, and the installed printers.
class RegistryPortChoices : public PortChoiceStore {
public:
    std::string choice(const std::string& name) const override { return storedPortChoice(name); }
    void choose(const std::string& name, const std::string& choice) const override { storePortChoice(name, choice); }
    std::vector<PrinterQueueEntry> printers() const override
    {
        std::vector<PrinterQueueEntry> entries;
        for (const InstalledPrinter& printer : installedPrinters())
            entries.push_back({printer.name, printer.port});
        return entries;
    }
};

const PortChoiceStore& registryChoices()
{
    static const RegistryPortChoices choices;
    return choices;
}

} // namespace

SystemPortGuide::SystemPortGuide(const PrinterPorts& ports)
    : WindowsPortGuide(ports.serialOffset, systemInventory(), &registryChoices())
{
}
