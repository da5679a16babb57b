// PortGuide: what the names in the two port lists reach on this machine and
// what they can be connected to. The printer tests provide it; the window
// shows it as the port controls' tooltips and in the lists' context menu, so
// that an operator can point a name at a device without a shell.
#pragma once

#include <string>
#include <vector>

enum class PortList { Serial, Parallel };  // Port, LPort

struct ConnectChoice {
    std::string label;   // as the menu shows it: "/dev/serial/by-id/usb-FTDI_... (FTDI FT232R USB UART)"
    std::string target;  // what the name is then linked to
};

struct ConnectMenu {
    std::string title;                   // "Connect COM1 to"; empty when nothing can be offered
    std::vector<ConnectChoice> devices;  // the devices present of the list's kind
    std::string defaultTarget;           // what "Default device" links the name to
    std::string refusal;                 // why no connecting is offered (an untrusted folder), else empty
    std::vector<ConnectChoice> printers; // the print server's queues: "POS-80 (usb://...)" (Linux)
};

class PortGuide {
public:
    virtual ~PortGuide() = default;
    // "COM1 → /dev/ttyUSB0 (FTDI FT232R USB UART)", "not a port name: ...".
    virtual std::string describe(PortList list, const std::string& text) const = 0;
    virtual ConnectMenu connectMenu(PortList list, const std::string& text) const = 0;
    // Points the name in text at target (a device path or socket://HOST:PORT).
    // A Failure says why it could not; the name then leads where it led.
    virtual void connect(PortList list, const std::string& text, const std::string& target) const = 0;
    // What a name is connected to for a printer on the network at host and
    // port as the operator typed them; a Failure says why they cannot be
    // taken (checked as the open would read the link).
    virtual std::string networkPrinterTarget(const std::string& host, const std::string& port) const = 0;
    // Empty when a path the operator picked ("Other device...") can stand
    // for a port; otherwise why not, in the operator's language.
    virtual std::string notADeviceReason(const std::string& path) const = 0;
};
