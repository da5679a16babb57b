// Failure: the one exception type of the system. It carries a complete,
// operator-facing message, the kind of failure it is, so that callers and
// tests can tell failures apart without reading the text, and the system's
// own error where there is one. The window's failure rule shows the message
// and ends the program. The message is kept in its parts (what failed, why,
// what to do) so that a caller with a better hint replaces just that part.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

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

// An operator text in its parts: "Could not open COM2 (/dev/ttyS1): " (the
// headline), "No such file or directory." (the reason, a whole sentence) and
// the hint, which the full text puts on the lines after them.
struct FailureText {
    std::string headline;
    std::string reason;
    std::string hint;

    std::string whole() const { return headline + reason + (hint.empty() ? "" : "\n" + hint); }
};

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : Failure(FailureKind::Other, message) {}
    Failure(FailureKind kind, const std::string& message, std::error_code systemError = {})
        : Failure(kind, FailureText{message, {}, {}}, systemError)
    {
    }
    Failure(FailureKind kind, FailureText text, std::error_code systemError = {})
        : std::runtime_error(text.whole()), kind_(kind), systemError_(systemError), text_(std::move(text))
    {
    }

    FailureKind kind() const { return kind_; }
    std::error_code systemError() const { return systemError_; }
    const std::string& headline() const { return text_.headline; }
    const std::string& reason() const { return text_.reason; }
    const std::string& hint() const { return text_.hint; }

    // The same failure with hint in place of the one it had.
    Failure withHint(std::string hint) const
    {
        FailureText text = text_;
        text.hint = std::move(hint);
        return Failure(kind_, std::move(text), systemError_);
    }

private:
    FailureKind kind_;
    std::error_code systemError_;
    FailureText text_;
};
