/*
 * Maps each failed step to the translated headline pattern, where %1 is the port and %2 its
 * target. Lock shares Open's wording, and the last return covers a value outside the enum.
 */
#include "DeviceStep.h"

#include "Translation.h"

std::string failedStepPattern(DeviceStep step)
{
    switch (step) {
    case DeviceStep::Open:
    case DeviceStep::Lock:
        return translate("DeviceError", "Could not open %1 (%2): ");
    case DeviceStep::Connect:
        return translate("DeviceError", "Could not connect to %1 (%2): ");
    case DeviceStep::Configure:
        return translate("DeviceError", "Could not set up %1 (%2): ");
    case DeviceStep::Write:
        return translate("DeviceError", "Could not write to %1 (%2): ");
    case DeviceStep::Drain:
        return translate("DeviceError", "Could not finish sending to %1 (%2): ");
    }
    return translate("DeviceError", "Could not use %1 (%2): ");
}
