/*
 * Reads and writes the stored text of a port choice. parsePortChoice tries the forms in a fixed
 * order: a plain COM number, then the queue prefix, then a network link that parses. It keeps any
 * other text as Unknown, and choiceDestination turns the result into the words texts use.
 */
#include "PortChoice.h"

#include "NetworkAddress.h"
#include "PrinterQueue.h"

#include <array>
#include <cctype>

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// 7 for "COM7" (any case), 0 for anything that is not COM1 to COM256 written plainly.
int comNumber(std::string_view text)
{
    // Takes four to six characters with no leading zero: "com7" gives 7, while "COM07", "COM257"
    // and "COMx" give 0.
    if (text.size() < 4 || text.size() > 6 || !equalsIgnoringCase(text.substr(0, 3), "COM") || text[3] == '0')
        return 0;
    int number = 0;
    for (const char c : text.substr(3)) {
        if (c < '0' || c > '9')
            return 0;
        number = number * 10 + (c - '0');
    }
    return number <= kHighestComPort ? number : 0;
}

} // namespace

bool isChoosablePortName(std::string_view name)
{
    // The match is exact and case-sensitive, so "com1" and "COM5" are not choosable.
    static constexpr std::array<std::string_view, 6> kNames{"COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2"};
    for (const std::string_view each : kNames)
        if (each == name)
            return true;
    return false;
}

PortChoice parsePortChoice(std::string_view text)
{
    // comNumber returns 0 for anything that is not a serial port, so it serves as the branch test;
    // the value is written anew, "com7" becoming "COM7".
    if (const int number = comNumber(text))
        return {ChoiceKind::SerialPort, serialPortChoice(number)};
    if (isPrinterQueue(text))
        return {ChoiceKind::PrinterQueue, std::string(text.substr(kPrinterQueueScheme.size()))};
    if (parseNetworkAddress(text))
        return {ChoiceKind::NetworkPrinter, std::string(text)};
    return {ChoiceKind::Unknown, std::string(text)};
}

std::string serialPortChoice(int number)
{
    return "COM" + std::to_string(number);
}

std::string printerQueueChoice(const std::string& queue)
{
    return std::string(kPrinterQueueScheme) + queue;
}

std::string choiceDestination(const PortChoice& choice)
{
    switch (choice.kind) {
    case ChoiceKind::PrinterQueue:
        return queueDestination(choice.value);
    case ChoiceKind::NetworkPrinter: {
        std::string_view address = std::string_view(choice.value).substr(kNetworkPrinterScheme.size());
        if (address.ends_with('/'))
            address.remove_suffix(1);
        return std::string(address);
    }
    case ChoiceKind::SerialPort:
    case ChoiceKind::Unknown:
        break;
    }
    return choice.value;
}
