// SerialComm: the COM port names this computer has, from the list Windows
// keeps of its serial ports (HKLM\HARDWARE\DEVICEMAP\SERIALCOMM), in the
// order of their numbers: {"COM1", "COM3"}.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> serialPortNames();
