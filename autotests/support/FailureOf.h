// failureOf: runs an action that should fail and returns the failure's text;
// caughtFailure returns the failure itself, for tests about its kind. Both
// record a test failure when the action does not fail.
#pragma once

#include "Failure.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

template <typename Action>
Failure caughtFailure(Action action)
{
    try {
        action();
    } catch (const Failure& failure) {
        return failure;
    }
    ADD_FAILURE() << "no failure";
    return Failure(FailureKind::Other, "no failure");
}

template <typename Action>
std::string failureOf(Action action)
{
    return caughtFailure(action).what();
}

// Kinds by name in test messages.
inline void PrintTo(FailureKind kind, std::ostream* out)
{
    constexpr const char* names[] = {"NotFound",   "Permission",     "InUse",      "Stalled",
                                     "NotASerialPort", "SettingRefused", "DeviceGone", "NetworkUnreachable",
                                     "FolderUntrusted", "NotANumber",  "OutOfRange", "OutOfPaper", "Other"};
    *out << names[static_cast<int>(kind)];
}
