// WindowsPortGuide: the port guide of the Windows build: where the text
// of Port or LPort leads in the system's DOS device namespace (px9tester's
// alias step included), which port is there by its friendly name, and, for
// a name this computer lacks, the ports it has instead. Everything comes
// from a PortInventory, so nothing here opens a port, and the wording is
// checked on any machine against made-up ones.
//
//   "COM3 → \Device\Serial2 (Communications Port (COM3))"
//   "COM1: this computer has no COM1; it has COM3 (USB-SERIAL CH340), COM7"
//   "COM1 → COM5 → \Device\Serial0 (Communications Port (COM1))"  (px9tester)
//
// With a PortChoiceStore (px9tester9x's COM1-COM4, both programs' LPT1 and
// LPT2) a name can be connected from the window to any serial port, an
// installed printer or a network printer:
//
//   "COM1 → COM7 (USB-SERIAL CH340)", "LPT1 → printer POS-80 (USB001)",
//   "LPT2 → 192.168.1.50:9100"
//
// Without one, a port's number is given in Device Manager; the hints say where.
#pragma once

#include "PortGuide.h"
#include "PortInventory.h"

class WindowsPortGuide : public PortGuide {
public:
    // The inventory must outlive the guide.
    WindowsPortGuide(int serialOffset, const PortInventory& inventory,
                          const PortChoiceStore* choices = nullptr);

    std::string describe(PortList list, const std::string& text) const override;
    ConnectMenu connectMenu(PortList list, const std::string& text) const override;
    void connect(PortList list, const std::string& text, const std::string& target) const override;
    std::string networkPrinterTarget(const std::string& host, const std::string& port) const override;
    std::string notADeviceReason(const std::string& path) const override;

private:
    // "COM1: this computer has no COM1; it has ..." and what to do about it.
    std::string describeMissing(PortList list, const std::string& route, const std::string& name) const;
    // What is at a device path the name leads to, by its port's friendly name.
    std::string describeDevice(PortList list, const std::string& route, const std::string& name,
                               const std::string& devicePath) const;
    // Where a connected name leads: "COM1 → COM7 (USB-SERIAL CH340)".
    std::string describeChoice(const std::string& route, const std::string& stored) const;
    bool hasAliasStep(PortList list) const { return list == PortList::Serial && serialOffset_ != 0; }
    // px9tester's COM1-COM4 always go through its aliases.
    bool canConnect(PortList list) const { return choices_ != nullptr && !hasAliasStep(list); }

    int serialOffset_;
    const PortInventory& inventory_;
    const PortChoiceStore* choices_;
};
