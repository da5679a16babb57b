// NetworkPrinter: a printer on the network, reached by raw TCP (port 9100 on
// most receipt printers), for a device-name entry whose link text is
// "socket://HOST:PORT".
//
//   isNetworkPrinter(hostPath)         whether a link's text names one
//   networkPrinterLink(host, port)     the link text for a host and port
//   parseNetworkAddress(text)          host and port of "socket://HOST:PORT"
//                                      ("[::1]:9100" for IPv6), or nothing
//   connectToNetworkPrinter(device, stallLimit)
//                                      a connected, non-blocking socket; an
//                                      unknown host, a refused connection or
//                                      no answer within stallLimit is a Failure
#pragma once

#include "HostDevice.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kNetworkPrinterScheme = "socket://";

inline bool isNetworkPrinter(std::string_view hostPath)
{
    return hostPath.starts_with(kNetworkPrinterScheme);
}

// An IPv6 address goes in brackets, so that its colons are not taken for the
// one before the port.
std::string networkPrinterLink(const std::string& host, int port);

struct NetworkAddress {
    std::string host;
    std::string port;
};

std::optional<NetworkAddress> parseNetworkAddress(std::string_view text);

int connectToNetworkPrinter(const HostDevice& device, std::chrono::milliseconds stallLimit);
