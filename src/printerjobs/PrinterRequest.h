// PrinterRequest: what a printer test needs from the window, resolved at the
// moment of the click: the serial and parallel targets, the speed text, the
// handshake, the line to print and the repeat count text. The tests read
// nothing else of the window, as a settings dialog hands a plain struct on.
#pragma once

#include "PortTarget.h"
#include "SerialSettings.h"
#include "WindowModel.h"

#include <optional>
#include <string>

struct PrinterRequest {
    std::optional<PortTarget> serial;    // when Port names a port and is shown
    std::optional<PortTarget> parallel;  // when LPort names a port and is shown
    std::string speedText;               // Speed
    Handshake handshake = Handshake::None;
    std::string lineText;                // Prin
    std::string repeatCountText;         // Turn
};

// serialOffset: the build constant added to the chosen serial port number.
PrinterRequest requestFrom(const WindowModel& window, int serialOffset);

// RTS/CTS only where the operator can see and has picked it.
Handshake handshakeChosen(const WindowModel& window);
