#include "SerialAliasHint.h"

#include "MissingSerialHint.h"
#include "PortNames.h"

#include <optional>
#include <string>

// The failed step and the reason stay; the hint is what changes.
Failure aliasHinted(const Failure& failure, std::string_view deviceName)
{
    const auto unit = aliasUnit(deviceName);
    if (!unit || failure.kind() != FailureKind::NotFound)
        return failure;
    return failure.withHint(missingSerialUnitHint(*unit));
}
