// DosNameSpace: the logon session's DOS device names (COM7, LPT1) and what
// each stands for, behind a small interface so that the alias rules are
// tested over a namespace of the test's own. Every name and target is read
// and written with the "W" calls and kept in UTF-8 here, so a target such as
// \Device\LanmanRedirector\;LPT2:...\收银机\热敏打印机 reads right in every
// code page.
//
//   targets("COM7")                     every definition, newest first
//                                       (QueryDosDeviceW, with a buffer that
//                                       grows until the list fits); empty for
//                                       a name that is not defined
//   define(flags, "COM7", target)       DefineDosDeviceW
//   remove(flags, "COM7", target)       takes back the definition of exactly
//                                       that target
#pragma once

#include <string>
#include <string_view>
#include <vector>

class DosNameSpace {
public:
    virtual ~DosNameSpace() = default;
    virtual std::vector<std::string> targets(std::string_view name) const = 0;
    virtual bool define(unsigned flags, std::string_view name, std::string_view target) const = 0;
    virtual bool remove(unsigned flags, std::string_view name, std::string_view target) const = 0;
};

// The system's own, through the kernel's DOS device calls.
const DosNameSpace& systemDosNameSpace();
