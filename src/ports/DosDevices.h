// DosDevices: the platform's table of DOS device names (COM1, LPT1, the
// aliases COM5-COM8): on Linux the device-name folder, on Windows the
// system's DOS device namespace.
//
//   forCurrentUser()                   the table the current user's ports are named in
//   define(flags, name, targetPath)    DefineDosDevice: flags kRawTargetPath
//                                      (1) says targetPath is a raw kernel
//                                      path such as \Device\Serial0; false
//                                      when the name could not be defined
//                                      (on Windows also when another device
//                                      holds the name, which is left alone)
#pragma once

#include <memory>
#include <string_view>

// The flag that says the target is a raw kernel path.
inline constexpr unsigned kRawTargetPath = 1;

class DosDevices {
public:
    struct State;  // the platform's own

    static DosDevices forCurrentUser();
    explicit DosDevices(std::shared_ptr<const State> state) : state_(std::move(state)) {}

    bool define(unsigned flags, std::string_view name, std::string_view targetPath) const;

    const State& state() const { return *state_; }

private:
    std::shared_ptr<const State> state_;
};
