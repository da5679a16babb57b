// AliasHolder: px9tester reaches its COM1-COM4 through the aliases
// COM5-COM8. Where another device of the computer holds one of these names
// (a USB serial adapter numbered COM7), the alias is not defined over it
// (AliasPlan.h), and a test on that port fails before anything is opened,
// with a text that says which device holds the name and how to free it:
// otherwise the test would write to that device.
//
//   checkAliasHolder("com7")    throws that failure when COM7 leads anywhere
//                               but the alias's own target; each platform's
//                               folder implements it (on Linux the names are
//                               the user's own folder, which px9tester sets)
//   aliasTakenFailure(...)      the failure text, for any platform's holder
#pragma once

#include "Failure.h"

#include <string>
#include <string_view>

void checkAliasHolder(std::string_view deviceName);

// holderPath: what the name leads to ("\Device\VCP0"); holderName: that
// port's friendly name where the system has one ("USB Serial Port (COM7)").
Failure aliasTakenFailure(std::string_view deviceName, const std::string& holderPath, const std::string& holderName);
