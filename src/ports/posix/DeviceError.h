// DeviceError: the one place where a system error number becomes an
// operator-facing text. Every text names the step that failed, the device by
// its name and its host path, the system's reason and, where it helps, what
// the operator can do about it: the step and the reason on the first line,
// the hint on the lines after it.
#pragma once

#include "Failure.h"
#include "HostDevice.h"
#include "PortFile.h"

#include <cerrno>
#include <chrono>
#include <string>

enum class DeviceStep {
    Open,       // opening the device
    Connect,    // reaching a network printer
    Lock,       // taking the device for this program alone
    Configure,  // applying or reading back line settings
    Write,      // sending bytes
    Drain,      // waiting for sent bytes to leave the host
};

// Error number used for "no progress within the stall limit".
inline constexpr int kStalledError = ETIMEDOUT;

std::string describeDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                                  std::chrono::milliseconds stallLimit = kDefaultStallLimit);

[[noreturn]] void throwDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                                     std::chrono::milliseconds stallLimit = kDefaultStallLimit);

// The device-name folder cannot be used (device.folderProblem is set):
// what is wrong and the fix, alone or as the failure to open device.
std::string folderProblemText(const HostDevice& device);
std::string describeFolderProblem(const HostDevice& device);
[[noreturn]] void throwFolderProblem(const HostDevice& device);

// A failure that has no error number, such as a setting the port did not take.
[[noreturn]] void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device,
                                     const std::string& reason, const std::string& hint = {});
