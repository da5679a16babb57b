// NetworkPrinter: a printer on the network, reached by raw TCP (port 9100 on
// most receipt printers), for a device-name entry whose link text is
// "socket://HOST:PORT".
//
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

struct NetworkAddress {
    std::string host;
    std::string port;
};

std::optional<NetworkAddress> parseNetworkAddress(std::string_view text);

int connectToNetworkPrinter(const HostDevice& device, std::chrono::milliseconds stallLimit);
