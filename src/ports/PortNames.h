// PortNames: the rules for COM and LPT names, in one place with the alias
// table (AliasTable.h): how a name is written, which of the machine's own
// ports a name reaches without a definition of its own, and which serial
// unit a raw kernel path stands for.
//
//   entryName("COM1"), entryName("lpt1:")   "com1", "lpt1": lower case, one trailing colon dropped
//   portName("com1"), portName("lpt2:")     "COM1", "LPT2": the name as the window shows it
//   portKindOf(name)                        parallel for lptN, serial otherwise
//   defaultUnit(name)                       com1-com4 -> serial unit 0-3, lpt1/lpt2 -> parallel unit 0/1
//   rawSerialUnit("\Device\Serial2")        2 (units 0 to 3)
#pragma once

#include <optional>
#include <string>
#include <string_view>

enum class PortKind { Serial, Parallel };

std::string entryName(std::string_view deviceName);
std::string portName(std::string_view deviceName);
PortKind portKindOf(std::string_view deviceName);

// Nothing for any other name: com5-com8 reach only what they are defined as.
std::optional<int> defaultUnit(std::string_view deviceName);

std::optional<int> rawSerialUnit(std::string_view rawTargetPath);
