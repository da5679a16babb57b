/*
 * Builds the InUse failure that is raised when a serial alias name already leads to another port.
 * The alias's own target comes from kAliasTable, and the holder is named by its path, with its
 * friendly name added where it has one.
 */
#include "AliasHolder.h"

#include "AliasTable.h"
#include "DeviceFailure.h"
#include "PortNames.h"
#include "RouteText.h"
#include "Translation.h"

Failure aliasTakenFailure(std::string_view deviceName, const std::string& holderPath, const std::string& holderName)
{
    const std::string alias = portName(deviceName);
    std::string ownTarget;
    // The last matching entry wins; if no entry matches, ownTarget stays empty.
    for (const AliasEntry& entry : kAliasTable)
        if (entry.name == alias)
            ownTarget = entry.rawTargetPath;
    // With no friendly name, the holder is shown by its path alone.
    const std::string holder = holderName.empty() ? holderPath : withDescription(holderPath, holderName);
    return Failure(
        FailureKind::InUse,
        FailureText{
            failedStep(DeviceStep::Open, FailedPort{std::string(deviceName), holderPath, PortKind::Serial}, alias),
            withArgs(translate("AliasHolder",
                                 "%1 already leads to %2, a port of this computer, not to %3. This program leaves "
                                 "the name to that port: defining it again would take the port away from every "
                                 "program of your session."),
                       {alias, holder, ownTarget}),
            withArgs(translate("AliasHolder",
                                 "To free %1, give that port another number in Device Manager (Ports (COM & LPT), "
                                 "the port's Properties, Port Settings, Advanced, COM Port Number), then start a "
                                 "print test again; or use px9tester9x, which reaches any port numbered COM1 to "
                                 "COM4."),
                       {alias})});
}
