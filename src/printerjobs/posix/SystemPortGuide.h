// SystemPortGuide: the port guide of the window for one build: where the
// text of Port or LPort leads (the device name, px9tester's alias step, the
// host path and what the machine has there), which devices the name can be
// connected to, and the connecting itself through the device-name folder.
#pragma once

#include "DeviceDiscovery.h"
#include "DeviceFolder.h"
#include "PortGuide.h"
#include "PrinterPorts.h"
#include "PrinterQueue.h"

#include <functional>
#include <vector>

// The printer queues of the print server, for the menu and the tooltips;
// the tests list their own.
using QueueLister = std::function<std::vector<PrinterQueueInfo>()>;
QueueLister systemQueues();


class SystemPortGuide : public PortGuide {
public:
    SystemPortGuide(const PrinterPorts& ports, DeviceDiscovery discovery = DeviceDiscovery(),
                   QueueLister queues = systemQueues());

    std::string describe(PortList list, const std::string& text) const override;
    ConnectMenu connectMenu(PortList list, const std::string& text) const override;
    void connect(PortList list, const std::string& text, const std::string& target) const override;
    std::string networkPrinterTarget(const std::string& host, const std::string& port) const override;
    std::string notADeviceReason(const std::string& path) const override;

private:
    // px9tester's COM5-COM8 are set back to the first four serial ports at
    // every print test, so pointing them anywhere else cannot last.
    bool canBeConnected(PortList list) const { return list == PortList::Parallel || ports_.serialOffset == 0; }
    // Linux's table of DOS device names, where a name's host path is looked up and linked.
    const DeviceFolder& folder() const { return ports_.dosDevices.state().folder; }

    std::string queueRoute(const std::string& hostPath) const;

    const PrinterPorts& ports_;
    DeviceDiscovery discovery_;
    QueueLister queues_;
};
