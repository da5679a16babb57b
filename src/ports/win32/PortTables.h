// PortTables: what this computer's ports are called, as Windows keeps it in
// its tables (read for the failure texts and by SystemPortInventory).
//
//   serialCommList()         the list of serial ports present
//                            (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM): each
//                            port's device and name, {"\Device\Serial0", "COM1"}
//   serialPortNames()        the COM port names from that list, in the
//                            order of their numbers: {"COM1", "COM3"}
//   dosDeviceTarget("COM5")  what a DOS device name stands for, such as
//                            "\Device\Serial0" (QueryDosDeviceW); empty for
//                            a name that is not defined
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> serialCommList();
std::vector<std::string> serialPortNames();
std::string dosDeviceTarget(std::string_view name);
