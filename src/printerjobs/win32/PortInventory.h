// PortInventory: what Windows itself knows about this computer's COM and LPT
// names, read from the system's tables and never by opening a port: the DOS
// device namespace, the registry's list of serial ports present and the
// friendly names of the Ports (COM & LPT) device class. The window's port
// guide is worked out from it. This is the interface: SystemPortInventory
// reads this computer's tables, and tests give it a machine of their own.
#pragma once

#include <optional>
#include <string>
#include <vector>

// One value of HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: a serial port present.
struct SerialCommEntry {
    std::string devicePath;  // the value's name: "\Device\Serial2", "\Device\VCP0"
    std::string portName;    // its data: "COM3"
};

// One present device of the Ports (COM & LPT) class.
struct PortFriendlyName {
    std::string portName;      // its PortName: "COM3", "LPT1"
    std::string friendlyName;  // "USB-SERIAL CH340 (COM3)"
};

class PortInventory {
public:
    virtual ~PortInventory() = default;
    // What a DOS device name ("COM5", "LPT1") stands for now: the newest of
    // its definitions, "\Device\Serial0"; nothing when the name is undefined.
    virtual std::optional<std::string> dosDeviceTarget(const std::string& name) const = 0;
    virtual std::vector<SerialCommEntry> serialPorts() const = 0;
    virtual std::vector<PortFriendlyName> friendlyNames() const = 0;
};

// An installed printer of the system and the port it prints through.
struct PrinterQueueEntry {
    std::string name;  // "POS-80"
    std::string port;  // "USB001", "IP_192.168.1.50", "CUPS:POS-80"
};

// What the operator connected a port name to, kept per user (on Windows in
// the registry): "COM7", "printer:POS-80", "socket://host:9100"; empty for none.
class PortChoiceStore {
public:
    virtual ~PortChoiceStore() = default;
    virtual std::string choice(const std::string& name) const = 0;
    // An empty choice goes back to the name's own port. A Failure says why not.
    virtual void choose(const std::string& name, const std::string& choice) const = 0;
    // The installed printers, local and connections.
    virtual std::vector<PrinterQueueEntry> printers() const = 0;
};
