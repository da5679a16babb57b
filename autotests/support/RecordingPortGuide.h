// RecordingPortGuide: a port guide for window tests. Its descriptions name
// the list, the text and how many connections were made, its menu offers two
// devices and a printer queue, and it records every connection asked of it; one target it refuses.
#pragma once

#include "DeviceNode.h"
#include "Failure.h"
#include "NetworkPrinter.h"
#include "PortGuide.h"

#include <string>
#include <vector>

class RecordingPortGuide : public PortGuide {
public:
    struct Connection {
        PortList list;
        std::string text, target;
        bool operator==(const Connection&) const = default;
    };

    std::string describe(PortList list, const std::string& text) const override
    {
        if (!description.empty())
            return description;
        return (list == PortList::Serial ? "serial " : "parallel ") + text + " after "
            + std::to_string(connections.size()) + " connections" + note;
    }
    ConnectMenu connectMenu(PortList, const std::string& text) const override
    {
        return {"Connect " + text + " to", devices, "/dev/default", {}, printers};
    }
    void connect(PortList list, const std::string& text, const std::string& target) const override
    {
        if (target == refusedTarget)
            throw Failure(FailureKind::Other, "Could not connect " + text + " to " + target);
        connections.push_back({list, text, target});
    }

    std::string networkPrinterTarget(const std::string& host, const std::string& port) const override
    {
        return networkPrinterLinkFor(host, port);
    }

    std::string note;  // added to every description: a change the window was not told of
    std::vector<ConnectChoice> devices{{"adapter (FT232R)", "/dev/ttyUSB0"}, {"printer", "/dev/usb/lp0"}};
    std::vector<ConnectChoice> printers{{"POS-80 (usb://EPSON/TM-T20)", "printer:POS-80"}};
    std::string notADeviceReason(const std::string& path) const override { return ::notADeviceReason(path); }

    mutable std::vector<Connection> connections;
    std::string refusedTarget = "/dev/refused";  // connecting to it fails
    std::string description;  // when set, every description
};
