// RouteText: the pieces both platforms' port guides build their tooltips
// from, so that a route reads the same on Linux and on Windows:
// "COM3 → com7 → /dev/ttyS2 (serial port)", "COM3 → \Device\Serial2: ...".
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kRouteArrow = " \u2192 ";

// "/dev/ttyS0 (serial port)": a place and what is there.
std::string withDescription(const std::string& place, const std::string& description);
// "/dev/ttyS9: not present": a place and what is wrong with it.
std::string withProblem(const std::string& place, const std::string& problem);
// The tooltip of a list whose text names no port.
std::string notAPortName();
