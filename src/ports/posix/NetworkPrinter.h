// NetworkPrinter: a printer on the network, reached by raw TCP (port 9100 on
// most receipt printers), for a device-name entry whose link text is
// "socket://HOST:PORT".
//
//   (the link text and its checks: NetworkAddress.h)
//   connectToNetworkPrinter(device, stallLimit)
//                                      a connected, non-blocking socket; an
//                                      unknown host, a refused connection or
//                                      no answer within stallLimit is a Failure
#pragma once

#include "HostDevice.h"
#include "NetworkAddress.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

int connectToNetworkPrinter(const HostDevice& device, std::chrono::milliseconds stallLimit);
