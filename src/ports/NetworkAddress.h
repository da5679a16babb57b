// NetworkAddress: how a network printer is written down, the same on every
// platform: "socket://HOST:PORT" (raw TCP, port 9100 on most receipt
// printers), and the checks a host and port typed by the operator go through.
//
//   isNetworkPrinter(text)             whether a link or stored choice names one
//   networkPrinterLink(host, port)     the text for a host and port
//   networkPrinterLinkFor(host, port)  the same for the text the operator
//                                      typed, checked by the parser the open uses
//   parseNetworkAddress(text)          host and port of "socket://HOST:PORT"
//                                      ("[::1]:9100" for IPv6), or nothing
#pragma once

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

// The link for a host and port as the operator typed them ("[::1]" or "::1"
// alike), only when parseNetworkAddress takes it back unchanged; else a
// Failure that says which of the two cannot be taken.
std::string networkPrinterLinkFor(std::string_view host, std::string_view port);
