/*
 * Compares the requested serial settings with the values read back from the line. Each mismatch
 * adds a translated phrase naming the wanted value, joined by "; ". For example, asking 19200 E
 * and reading back 9600 E gives "speed 19200 bits per second". An empty result means the line runs
 * as asked.
 */
#include "LineCheck.h"

#include "Translation.h"

std::string lineDifferences(const LineSettings& wanted, const LineReadBack& got)
{
    std::string differs;
    // Adds the phrase only when the values differ, with a separator only from the second phrase
    // on.
    const auto check = [&](bool same, const std::string& what) {
        if (!same)
            differs += (differs.empty() ? "" : "; ") + what;
    };
    const bool rtsCts = usesRtsCts(wanted.handshake);
    const bool xOnXOff = usesXOnXOff(wanted.handshake);
    check(got.bitsPerSecond == wanted.bitsPerSecond,
          withArgs(translate("MSComm", "speed %1 bits per second"), {std::to_string(wanted.bitsPerSecond)}));
    check(got.dataBits == wanted.dataBits,
          withArgs(translate("MSComm", "%1 data bits"), {std::to_string(wanted.dataBits)}));
    check(got.parity == wanted.parity, withArgs(translate("MSComm", "parity %1"), {std::string(1, wanted.parity)}));
    check(got.stopBits == wanted.stopBits,
          withArgs(translate("MSComm", "%1 stop bits"), {std::to_string(wanted.stopBits)}));
    // Output waiting for CTS is what holds the printer's bytes back; drivers
    // report the RTS side of the handshake in different ways.
    check(got.ctsFlow == rtsCts,
          rtsCts ? translate("MSComm", "RTS/CTS handshake on") : translate("MSComm", "RTS/CTS handshake off"));
    // XON/XOFF matches only when both directions agree with the request, so a handshake set in one
    // direction alone is reported.
    check(got.xOffStopsOutput == xOnXOff && got.xOffSentWhenFull == xOnXOff,
          xOnXOff ? translate("MSComm", "XON/XOFF on") : translate("MSComm", "XON/XOFF off"));
    // Raw output is required whatever was asked, since a changed or added byte would alter the
    // printout.
    check(got.rawOutput, translate("MSComm", "raw output"));
    return differs;
}

std::string lineRefusedHint()
{
    return translate("MSComm", "The serial port or its driver does not support these settings; choose another speed "
                               "or handshake.");
}
