// DeviceError: the one place where a system error number becomes a
// DeviceFailure, from which DeviceFailure.h composes the operator's text.
// Every text names the step that failed, the device by its name and its
// host path, the system's reason and, where it helps, what the operator can
// do about it: the step and the reason on the first line, the hint on the
// lines after it.
#pragma once

#include "DeviceFailure.h"
#include "DeviceStep.h"
#include "Failure.h"
#include "HostDevice.h"
#include "PortFile.h"

#include <cerrno>
#include <chrono>
#include <string>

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

// Why a name could not be pointed at target (the folder's problem, else
// error); the old entry is left as it was.
Failure linkFailure(const HostDevice& device, const std::string& target, int error);

// A failure that has no error number, such as a setting the port did not take.
Failure deviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device, const std::string& reason,
                      const std::string& hint = {});
[[noreturn]] void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device,
                                     const std::string& reason, const std::string& hint = {});

// What device's name leads to (target, as the system resolved it, with its
// file type in mode) is no device: a regular file, a folder. Refused before
// any byte, naming the link or entry and what it leads to.
[[noreturn]] void throwNotADevice(const HostDevice& device, const std::string& target, mode_t mode);

// Empty when this user may write to the device at hostPath (or when that
// cannot be told without opening it); otherwise says so and how to get the
// right, naming the group to join, for the port's tooltip before any click.
std::string writeAccessProblem(const std::string& hostPath);
