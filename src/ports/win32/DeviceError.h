// DeviceError (Win32): the one place where a Windows error code (a Winsock
// one included) becomes a DeviceFailure, from which DeviceFailure.h composes
// the operator's text. Every text names the step that failed, the port as
// the window names it (and, in px9tester, the alias COM5-COM8 it went
// through), what the name reaches in the system's device namespace, the
// system's reason in the user's language (FormatMessageW) and, where it
// helps, what the operator can do about it.
#pragma once

#include "DeviceFailure.h"
#include "DeviceStep.h"
#include "Failure.h"

#include <chrono>
#include <string>
#include <windows.h>

// A port as a failure text names it.
struct HostDevice {
    std::string deviceName;  // as opened: "com5", "lpt1:"
    std::string hostPath;    // what the name reaches: "\Device\Serial0"
};

// The code Windows reports for a write or drain that made no progress.
inline constexpr DWORD kStalledError = ERROR_TIMEOUT;

// "Access is denied (error 5)": the system's text in the user's language.
std::string systemReason(DWORD error);

// The failure of step with the system's error code; thrown by throwDeviceFailure.
Failure portFailure(DeviceStep step, const HostDevice& port, DWORD error, std::chrono::milliseconds stallLimit);
[[noreturn]] void throwDeviceFailure(DeviceStep step, const HostDevice& port, DWORD error,
                                   std::chrono::milliseconds stallLimit);
// A failure without an error code, such as a setting the port did not take.
Failure deviceProblem(FailureKind kind, DeviceStep step, const HostDevice& port, const std::string& reason,
                      const std::string& hint = {});
[[noreturn]] void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& port,
                                     const std::string& reason, const std::string& hint = {});
