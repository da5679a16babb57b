/*
 * Maps the window's port text to a device name; resolveSerial adds serialOffset to the chosen
 * number, so "COM2" with offset 4 opens "com6".
 */
#include "PortTarget.h"

std::optional<PortTarget> resolveSerial(std::string_view portText, bool portShown, int serialOffset)
{
    for (int n = 1; n <= 4; ++n) {
        if (portShown && portText == "COM" + std::to_string(n)) {
            const int port = n + serialOffset;
            return PortTarget{port, "com" + std::to_string(port)};
        }
    }
    return std::nullopt;
}

std::optional<PortTarget> resolveParallel(std::string_view lportText, bool lportShown)
{
    // portNumber is 0 for both parallel names; only deviceName tells them apart.
    if (lportText == "LPT1" && lportShown)
        return PortTarget{0, "lpt1:"};
    if (lportText == "LPT2" && lportShown)
        return PortTarget{0, "lpt2:"};
    return std::nullopt;
}
