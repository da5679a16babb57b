// RecordingPortGuide: a port guide for window tests. Its descriptions name
// the list, the text and how many connections were made, its menu offers two
// devices, and it records every connection asked of it; one target it refuses.
#pragma once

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
        return (list == PortList::Serial ? "serial " : "parallel ") + text + " after "
            + std::to_string(connections.size()) + " connections";
    }
    ConnectMenu connectMenu(PortList, const std::string& text) const override
    {
        return {"Connect " + text + " to", {{"adapter (FT232R)", "/dev/ttyUSB0"}, {"printer", "/dev/usb/lp0"}},
                "/dev/default"};
    }
    void connect(PortList list, const std::string& text, const std::string& target) const override
    {
        if (target == refusedTarget)
            throw Failure(FailureKind::Other, "Could not connect " + text + " to " + target);
        connections.push_back({list, text, target});
    }

    std::string networkPrinterTarget(const std::string& host, int port) const override
    {
        return networkPrinterLink(host, port);
    }

    mutable std::vector<Connection> connections;
    std::string refusedTarget = "/dev/refused";  // connecting to it fails
};
