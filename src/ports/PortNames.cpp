/*
 * Normalises COM and LPT device names. entryName lower-cases a name and drops a trailing colon;
 * portName, portKindOf and defaultUnit all start from it, so "LPT1:" and "lpt1" are treated alike.
 */
#include "PortNames.h"

#include <cctype>

namespace {

// "com3" -> 3 for a stem and a one-digit number in [first, last].
std::optional<int> numberAfter(std::string_view entry, std::string_view stem, int first, int last)
{
    if (entry.size() != stem.size() + 1 || !entry.starts_with(stem))
        return std::nullopt;
    // The length check leaves exactly one character after the stem; a non-digit gives a value
    // outside [first, last] and is rejected.
    const int number = entry.back() - '0';
    if (number < first || number > last)
        return std::nullopt;
    return number;
}

} // namespace

std::string entryName(std::string_view deviceName)
{
    if (deviceName.ends_with(':'))
        deviceName.remove_suffix(1);
    std::string entry(deviceName);
    for (char& c : entry)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return entry;
}

std::string portName(std::string_view deviceName)
{
    std::string name = entryName(deviceName);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

PortKind portKindOf(std::string_view deviceName)
{
    return entryName(deviceName).starts_with("lpt") ? PortKind::Parallel : PortKind::Serial;
}

std::optional<int> defaultUnit(std::string_view deviceName)
{
    const std::string entry = entryName(deviceName);
    // Units count from 0: "COM3" gives 2 and "lpt2:" gives 1.
    if (const auto com = numberAfter(entry, "com", 1, 4))
        return *com - 1;
    if (const auto lpt = numberAfter(entry, "lpt", 1, 2))
        return *lpt - 1;
    return std::nullopt;
}

std::optional<int> rawSerialUnit(std::string_view rawTargetPath)
{
    return numberAfter(rawTargetPath, "\\Device\\Serial", 0, 3);
}
