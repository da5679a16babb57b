// AliasPlan: what defining a serial alias (COM5-COM8) may do, given what the
// name leads to now, so that no run of a program changes where another
// program's port leads. On Windows a definition in the logon session hides
// the computer's own device of that name from every program of the session,
// and definitions stack (each call adds one on top), so:
//
//   nothing there                      define it
//   the alias's own target             leave it (defining again would stack)
//   its own target several times       take back all but one (an older
//                                      version of this program stacked them)
//   its own target over another one    take back its own (an older version
//                                      hid a device); the name is then that
//                                      device's
//   anything else                      leave it: the name is that device's
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct AliasPlan {
    int ownToRemove = 0;  // definitions of the alias's own target to take back
    bool define = false;  // define the name as the alias's target
    std::string holder;   // what holds the name afterwards when it is not the alias: "\Device\VCP0"
};

// targets: what the name stands for, newest definition first, as
// QueryDosDevice lists them; ownTarget: the alias table's raw target path.
// Object names compare without regard to case, as Windows compares them.
AliasPlan planAlias(const std::vector<std::string>& targets, std::string_view ownTarget);
