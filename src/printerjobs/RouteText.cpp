#include "RouteText.h"

#include "Translation.h"

std::string withDescription(const std::string& place, const std::string& description)
{
    //: A path and what is there: "/dev/ttyS0 (serial port)".
    return withArgs(translate("PortDirections", "%1 (%2)"), {place, description});
}

std::string withProblem(const std::string& place, const std::string& problem)
{
    //: A path and what is wrong with it: "/dev/ttyS9: not present".
    return withArgs(translate("PortDirections", "%1: %2"), {place, problem});
}

std::string notAPortName()
{
    return translate("PortDirections", "not a port name: the tests send nothing");
}
