/*
 * Builds the Linux hint for a missing serial unit: unit 2 names /dev/ttyS2 and COM3, the program's
 * COM number being the unit plus one.
 */
#include "MissingSerialHint.h"

#include "Translation.h"

std::string missingSerialUnitHint(int unit)
{
    return withArgs(translate("DeviceError",
                              "There is no serial port %1 on this machine (COM%2 in this program). This program "
                              "reaches only the machine's first four serial ports, /dev/ttyS0 to /dev/ttyS3; for a "
                              "printer on a USB adapter or another device, use \"Kestrova PX9 Printer Tester\" "
                              "(px9tester9x)."),
                    {"/dev/ttyS" + std::to_string(unit), std::to_string(unit + 1)});
}
