#include "NetworkAddress.h"

#include "Failure.h"
#include "Translation.h"

namespace {

// Both the character check and the too-long failure use this bound.
constexpr std::size_t kLongestHostName = 253;

// A host name (letters, digits, dots, hyphens, underscores), an IPv4
// address, or an IPv6 address with its colons and a zone after "%".
bool isHost(std::string_view host)
{
    if (host.empty() || host.size() > kLongestHostName || host.starts_with('-') || host.starts_with('.'))
        return false;
    for (const char c : host) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && std::string_view(".-_:%").find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

bool isPortNumber(std::string_view port)
{
    // At most five digits, so stoi cannot overflow; "0" and "65536" get past this test and are
    // then refused by the range check.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const int number = std::stoi(std::string(port));
    return number >= 1 && number <= 65535;
}

} // namespace

std::string networkPrinterLink(const std::string& host, int port)
{
    const bool ipv6 = host.find(':') != std::string::npos;
    return std::string(kNetworkPrinterScheme) + (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<NetworkAddress> parseNetworkAddress(std::string_view text)
{
    if (!isNetworkPrinter(text))
        return std::nullopt;
    text.remove_prefix(kNetworkPrinterScheme.size());
    if (text.ends_with('/'))
        text.remove_suffix(1);
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    std::string_view host = text.substr(0, colon);
    const std::string_view port = text.substr(colon + 1);
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    if (!isHost(host) || !isPortNumber(port))
        return std::nullopt;
    return NetworkAddress{std::string(host), std::string(port)};
}

std::string networkPrinterLinkFor(std::string_view host, std::string_view port)
{
    // Kept so that messages quote the host as it was typed, brackets and all.
    const std::string_view typedHost = host;
    if (host.size() >= 2 && host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    // Any port, so that the host is judged on its own.
    if (host.size() > kLongestHostName)
        throw Failure(FailureKind::Other,
                      withArgs(translate("NetworkPrinter", "The host \"%1\" is too long: a host name or address has "
                                                           "at most %2 characters. Type the printer's name or its "
                                                           "address, such as 192.168.1.50."),
                               {typedText(typedHost), std::to_string(kLongestHostName)}));
    // A host the parser refuses, such as "my printer" with its blank, fails here before the port
    // is looked at.
    const auto parsed = parseNetworkAddress(networkPrinterLink(std::string(host), 9100));
    if (!parsed || parsed->host != host)
        throw Failure(FailureKind::Other,
                      withArgs(translate("NetworkPrinter", "\"%1\" is not a host name or IP address. Type the "
                                                           "printer's name (letters, digits, dots and hyphens) or its "
                                                           "address, such as 192.168.1.50 or fe80::1."),
                               {typedText(typedHost)}));
    // A port of digits only that is still refused is out of range ("0", "70000"); an empty port or
    // one with other characters is not a number ("91a0").
    if (!isPortNumber(port))
        throw Failure(port.find_first_not_of("0123456789") == std::string_view::npos && !port.empty()
                          ? FailureKind::OutOfRange
                          : FailureKind::NotANumber,
                      withArgs(translate("NetworkPrinter", "\"%1\" is not a port. Type a number from 1 to 65535 "
                                                           "(9100 on most receipt printers)."),
                               {typedText(port)}));
    return networkPrinterLink(std::string(host), std::stoi(std::string(port)));
}
