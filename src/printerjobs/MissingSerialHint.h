// missingSerialUnitHint: px9tester's hint when the serial device one of its
// aliases (COM5-COM8) stands for is missing: it reaches only the machine's
// first four serial ports, named here as the platform names them, and
// px9tester9x serves any other. Each platform's folder implements it.
#pragma once

#include <string>

// unit: the serial unit the alias stands for, 0 to 3.
std::string missingSerialUnitHint(int unit);
