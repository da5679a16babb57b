// PortChoices (Windows): where the operator's connections are kept, per
// user and for both programs: HKEY_CURRENT_USER\Software\Kestrova\PX9
// Tester\Ports, one REG_SZ per name ("COM1" = "COM7", "LPT1" =
// "printer:POS-80", "LPT2" = "socket://192.168.1.50:9100"). No value: the
// name leads where Windows names it.
//
//   storedPortChoice("LPT1")          the value, empty when there is none
//   storePortChoice("LPT1", text)     sets it; an empty text removes it; a Failure
//                                     says why it could not be kept
//   installedPrinters()               every printer (local and connections) and its port
//   ChosenRoute chosenRoute(...)      what PortFile opens for a device name
#pragma once

#include "DeviceError.h"
#include "RoutedPort.h"

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

inline constexpr wchar_t kPortChoicesKey[] = L"Software\\Kestrova\\PX9 Tester\\Ports";

std::string storedPortChoice(const std::string& name);
void storePortChoice(const std::string& name, const std::string& choice);

struct InstalledPrinter {
    std::string name;  // "POS-80", "\\server\POS-80"
    std::string port;  // "USB001", "IP_192.168.1.50", "CUPS:POS-80"
};
std::vector<InstalledPrinter> installedPrinters();

struct ChosenRoute {
    std::string serialPort;             // "COM7": another serial port, opened as \\.\COM7; empty: the name itself
    std::string hostPath;               // where the name leads: "COM7", "printer POS-80", "host:9100"
    std::unique_ptr<RoutedPort> routed; // set for a queue or network printer
};

// Only px9tester9x's COM1-COM4 ("com1".."com4") and LPT1/LPT2 follow a
// choice; px9tester's COM1-COM4 (opened as com5-com8) stay on its aliases.
ChosenRoute chosenRoute(std::string_view deviceName, std::chrono::milliseconds stallLimit);
