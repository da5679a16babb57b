// SystemPorts: what this computer's ports are called, as Windows keeps it.
//
//   serialPortNames()        the COM port names from the list of serial ports
//                            (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM), in the
//                            order of their numbers: {"COM1", "COM3"}
//   dosDeviceTarget("COM5")  what a DOS device name stands for, such as
//                            "\Device\Serial0" (QueryDosDeviceA); empty for
//                            a name that is not defined
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> serialPortNames();
std::string dosDeviceTarget(std::string_view name);
