// VirtualDisplay: a private Xvfb server, the one way the tests, the
// start-up benchmark and the package check (through px9_xvfb) get an X
// display. The server takes a display number that is free itself
// (-displayfd) and dies with the process that started it.
//
//   VirtualDisplay display;                 // throws std::runtime_error if Xvfb does not come up
//   setenv("DISPLAY", display.name().c_str(), 1);
#pragma once

#include <QProcess>

#include <string>

class VirtualDisplay {
public:
    VirtualDisplay();  // returns once a client can connect
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& name() const { return name_; }  // ":N"

private:
    QProcess server_;
    std::string name_;
};
