// PortChoice: what the operator connected a port name to, in the text form
// both platforms store it in (Windows: one registry value per name):
//
//   "COM7"                a serial port of the computer, COM1 to COM256 (Windows)
//   "printer:POS-80"      a printer queue of the system, sent raw
//   "socket://host:9100"  a printer on the network, raw TCP
//
//   isChoosablePortName("COM1")   the names a choice is kept for: COM1-COM4, LPT1, LPT2
//   parsePortChoice(text)         its kind and value ("COM7", "POS-80", the link)
//   serialPortChoice(7)           "COM7"
//   printerQueueChoice(queue)     "printer:" + queue
//   choiceDestination(choice)     where it leads as texts say it: "COM7",
//                                 "printer POS-80", "192.168.1.50:9100"
#pragma once

#include <string>
#include <string_view>

enum class ChoiceKind { SerialPort, PrinterQueue, NetworkPrinter, Unknown };

struct PortChoice {
    ChoiceKind kind = ChoiceKind::Unknown;
    std::string value;
};

inline constexpr int kHighestComPort = 256;

bool isChoosablePortName(std::string_view name);
PortChoice parsePortChoice(std::string_view text);
std::string serialPortChoice(int number);
std::string printerQueueChoice(const std::string& queue);
std::string choiceDestination(const PortChoice& choice);
