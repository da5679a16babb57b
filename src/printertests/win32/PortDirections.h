// PortDirections (Windows): the port guide of the window for one build:
// where the text of Port or LPort leads in the system's DOS device
// namespace ("COM3 → \Device\Serial2"; in px9tester "COM1 → COM5 →
// \Device\Serial0"). Nothing is offered for connecting: on Windows a port's
// number is given in Device Manager. Working a description out never opens
// a port.
#pragma once

#include "PortGuide.h"
#include "PrinterPorts.h"


class PortDirections : public PortGuide {
public:
    explicit PortDirections(const PrinterPorts& ports);

    std::string describe(PortList list, const std::string& text) const override;
    ConnectMenu connectMenu(PortList list, const std::string& text) const override;
    void connect(PortList list, const std::string& text, const std::string& target) const override;
    std::string networkPrinterTarget(const std::string& host, int port) const override;

private:

    PrinterPorts ports_;
};
