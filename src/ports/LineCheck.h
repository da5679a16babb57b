// LineCheck: what a serial line really runs at after its settings were
// given, and the one comparison with what was asked. A driver may take only
// some of the settings without saying so (Linux's tcsetattr succeeds when
// any one change is taken; a Windows driver may round the speed), so each
// platform's PortFile reads the line back into a LineReadBack and the
// comparison here names every setting that is not as asked.
//
//   lineDifferences(wanted, got)  "" when the line runs as asked, else the
//                                 settings it did not take: "speed 19200
//                                 bits per second; parity E"
//   lineRefusedHint()             what the operator can do about it
#pragma once

#include "SerialSettings.h"

#include <string>

// A serial line's settings as the port reports them, in the system's
// neutral terms: each handshake direction apart, so a half-set handshake
// shows as not the one asked for.
struct LineReadBack {
    int bitsPerSecond = 0;    // 0: no standard speed, or input and output apart
    char parity = 'N';        // 'N', 'E', 'O'; 'M' or 'S' for mark or space parity
    int dataBits = 8;
    int stopBits = 1;         // 1 or 2; 0 for one and a half
    bool ctsFlow = false;     // output waits for CTS
    bool xOffStopsOutput = false;
    bool xOffSentWhenFull = false;
    bool rawOutput = true;    // no byte added or changed on the way out
};

std::string lineDifferences(const LineSettings& wanted, const LineReadBack& got);
std::string lineRefusedHint();
