/*
 * Builds the Windows hint for a missing serial unit: unit 2 names \Device\Serial2 and COM3, the
 * program's COM number being the unit plus one.
 */
#include "MissingSerialHint.h"

#include "Translation.h"

std::string missingSerialUnitHint(int unit)
{
    return withArgs(translate("PortError",
                              "There is no serial port %1 on this computer (COM%2 in this program). This program "
                              "reaches only the computer's first four serial ports, \\Device\\Serial0 to "
                              "\\Device\\Serial3; for a printer on a USB serial adapter or another COM port, use "
                              "px9tester9x."),
                    {"\\Device\\Serial" + std::to_string(unit), std::to_string(unit + 1)});
}
