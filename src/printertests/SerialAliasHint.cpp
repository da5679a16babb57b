#include "SerialAliasHint.h"

#include "AliasTable.h"
#include "MissingSerialHint.h"
#include "PortNames.h"

#include <optional>
#include <string>

namespace {

// The serial unit an alias name (com5-com8) stands for, from the alias table.
std::optional<int> aliasUnit(std::string_view deviceName)
{
    for (const AliasEntry& alias : kAliasTable)
        if (entryName(alias.name) == entryName(deviceName))
            return rawSerialUnit(alias.rawTargetPath);
    return std::nullopt;
}

} // namespace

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
