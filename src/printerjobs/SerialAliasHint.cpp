#include "SerialAliasHint.h"

#include "MissingSerialHint.h"
#include "PortNames.h"

#include <optional>
#include <string>

// The ports' text is the failed step and the reason on its first line, then
// their hint; the hint is what changes.
Failure aliasHinted(const Failure& failure, std::string_view deviceName)
{
    const auto unit = aliasUnit(deviceName);
    if (!unit || failure.kind() != FailureKind::NotFound)
        return failure;
    const std::string text = failure.what();
    const std::string hint = missingSerialUnitHint(*unit);
    return Failure(failure.kind(), text.substr(0, text.find('\n')) + "\n" + hint, failure.systemError());
}
