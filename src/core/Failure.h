// Failure: the one exception type of the system. It carries a complete,
// operator-facing message, the kind of failure it is, so that callers and
// tests can tell failures apart without reading the text, and the system's
// own error where there is one. The window's failure rule shows the message
// and ends the program.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

enum class FailureKind {
    NotFound,            // no such device, or no entry behind a name
    Permission,          // the user may not use the device
    InUse,               // another program holds the port
    Stalled,             // no progress within the stall limit
    NotASerialPort,      // serial settings asked of something that is not a serial line
    SettingRefused,      // a setting the port or the operator's text does not allow
    DeviceGone,          // the device went away or nothing is attached
    NetworkUnreachable,  // a network printer that cannot be reached
    FolderUntrusted,     // the device-name folder cannot be used
    NotANumber,          // a number typed by the operator is not one
    OutOfRange,          // a number typed by the operator is too large or too small
    OutOfPaper,          // the printer reports it has no paper
    Other,
};

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : Failure(FailureKind::Other, message) {}
    Failure(FailureKind kind, const std::string& message, std::error_code systemError = {})
        : std::runtime_error(message), kind_(kind), systemError_(systemError)
    {
    }

    FailureKind kind() const { return kind_; }
    std::error_code systemError() const { return systemError_; }

private:
    FailureKind kind_;
    std::error_code systemError_;
};
