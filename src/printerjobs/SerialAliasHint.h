// SerialAliasHint: px9tester's own hint for a serial port it cannot reach.
// It reaches its COM1-COM4 through the aliases COM5-COM8, which it sets back
// to the machine's first four serial ports at start-up and at every print
// test, so pointing them elsewhere cannot help: a missing port says so and
// points to px9tester9x, instead of the ports' hint of how to connect it.
#pragma once

#include "AliasHolder.h"
#include "Failure.h"
#include "PortNames.h"

#include <string_view>

// Runs action; a missing device behind an alias fails again with this hint
// in place of the one the ports gave. An alias another device holds fails
// before action runs (AliasHolder.h).
template <typename Action>
void withSerialAliasHint(std::string_view deviceName, Action action);

// failure with the alias hint for deviceName, or as it was for any other
// name or kind of failure.
Failure aliasHinted(const Failure& failure, std::string_view deviceName);

template <typename Action>
void withSerialAliasHint(std::string_view deviceName, Action action)
{
    try {
        if (aliasUnit(deviceName))
            checkAliasHolder(deviceName);
        action();
    } catch (const Failure& failure) {
        throw aliasHinted(failure, deviceName);
    }
}
