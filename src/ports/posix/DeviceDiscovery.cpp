#include "DeviceDiscovery.h"

#include "NetworkPrinter.h"
#include "Translation.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// The device nodes a printer port can be, by their path under the device
// folder: a stem and a number.
struct Family {
    std::string_view stem;      // "ttyUSB" for ttyUSB0, ttyUSB1, ...; "usb/lp" for usb/lp0
    PortKind kind;
    std::string_view sysClass;  // the folder of sysfs's class/ that names the node, if any
    const char* fallback;       // the description when sysfs names no product
    bool uartCheck;             // an 8250 node with no UART behind it is a phantom
};

// The machine's own ports come first in every list.
constexpr Family kFamilies[] = {
    {"ttyS", PortKind::Serial, "tty", QT_TRANSLATE_NOOP("DeviceDiscovery", "serial port"), true},
    {"ttyUSB", PortKind::Serial, "tty", QT_TRANSLATE_NOOP("DeviceDiscovery", "USB serial adapter"), false},
    {"ttyACM", PortKind::Serial, "tty", QT_TRANSLATE_NOOP("DeviceDiscovery", "USB serial adapter"), false},
    {"lp", PortKind::Parallel, "", QT_TRANSLATE_NOOP("DeviceDiscovery", "parallel port"), false},
    {"usb/lp", PortKind::Parallel, "usbmisc", QT_TRANSLATE_NOOP("DeviceDiscovery", "USB printer"), false},
};

// The folders under the device folder that hold the nodes above.
constexpr std::string_view kNodeFolders[] = {"", "usb"};

struct NodeName {
    const Family* family;
    unsigned long number;
};

// "12" -> 12; "", "12a", "-1" -> nothing.
std::optional<unsigned long> wholeNumber(std::string_view digits)
{
    unsigned long number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return number;
}

// "usb/lp0" -> the USB printer family, number 0; "ttyUSB0.old" -> nothing.
std::optional<NodeName> familyOf(const fs::path& relative)
{
    const std::string name = relative.generic_string();
    for (const Family& family : kFamilies) {
        if (!name.starts_with(family.stem))
            continue;
        if (const auto number = wholeNumber(std::string_view(name).substr(family.stem.size())))
            return NodeName{&family, *number};
    }
    return std::nullopt;
}

bool isWithin(const fs::path& path, const fs::path& root)
{
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

fs::path resolved(const fs::path& path)
{
    std::error_code error;
    fs::path result = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : result;
}

// The first line of a sysfs attribute, without its trailing newline.
std::string readAttribute(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// sysfs's "type" of an 8250 port is the UART type number; 0 (PORT_UNKNOWN)
// or none at all means the kernel found no UART at that address.
bool hasUart(const fs::path& ttyEntry)
{
    const auto type = wholeNumber(readAttribute(ttyEntry / "type"));
    return type && *type != 0;
}

// "FTDI FT232R USB UART": the USB device above an interface names its maker
// and product; a product that already starts with its maker keeps one copy.
std::string productName(const fs::path& usbDevice)
{
    const std::string product = readAttribute(usbDevice / "product");
    const std::string maker = readAttribute(usbDevice / "manufacturer");
    if (product.empty() || maker.empty() || product.starts_with(maker))
        return product;
    return maker + " " + product;
}

// Walks up from the node's sysfs device to the first folder naming a
// product, never leaving the sysfs root.
std::string productAbove(const fs::path& deviceLink, const fs::path& sysRoot)
{
    std::error_code error;
    const fs::path device = fs::canonical(deviceLink, error);
    if (error)
        return {};
    for (fs::path folder = device; isWithin(folder, sysRoot) && folder != sysRoot; folder = folder.parent_path()) {
        if (fs::exists(folder / "product", error))
            return productName(folder);
    }
    return {};
}

// What one node of a known family is, with only stat and sysfs.
PathReport describeNode(const NodeName& name, const fs::path& node, const fs::path& sysRoot)
{
    struct stat info {};
    if (::stat(node.c_str(), &info) != 0)
        return {false, translate("DeviceDiscovery", "not present")};
    const Family& family = *name.family;
    const std::string fallback = translate("DeviceDiscovery", family.fallback);
    if (family.sysClass.empty())
        return {true, fallback};
    const fs::path entry = sysRoot / "class" / family.sysClass / node.filename();
    if (family.uartCheck)
        return hasUart(entry) ? PathReport{true, fallback}
                              : PathReport{false, translate("DeviceDiscovery", "no serial hardware")};
    const std::string product = productAbove(entry / "device", resolved(sysRoot));
    return {true, product.empty() ? fallback : product};
}

// Something that is not a printer port node, such as a FIFO or a pty a test
// made, described by its file type.
PathReport describeOther(const fs::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {false, translate("DeviceDiscovery", "not present")};
    if (S_ISFIFO(info.st_mode))
        return {true, "FIFO"};
    if (S_ISREG(info.st_mode))
        return {true, translate("DeviceDiscovery", "file")};
    if (S_ISDIR(info.st_mode))
        return {false, translate("DeviceDiscovery", "a folder, not a device")};
    if (S_ISCHR(info.st_mode)) {
        // 4 and 5: virtual consoles, serial ports, /dev/tty; 136 to 143: ptys.
        const unsigned group = major(info.st_rdev);
        const bool terminal = group == 4 || group == 5 || (group >= 136 && group <= 143);
        return {true, terminal ? translate("DeviceDiscovery", "terminal")
                               : translate("DeviceDiscovery", "character device")};
    }
    return {true, translate("DeviceDiscovery", "special file")};
}

// A folder's entries; none when it cannot be read.
std::vector<fs::path> entriesOf(const fs::path& folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error))
        entries.push_back(it->path());
    return entries;
}

} // namespace

DeviceDiscovery::DeviceDiscovery(fs::path sysRoot, fs::path devRoot)
    : sysRoot_(std::move(sysRoot)), devRoot_(std::move(devRoot))
{
}

std::vector<FoundDevice> DeviceDiscovery::present(PortKind kind) const
{
    // udev's stable names, by the node they stand for; the first name in
    // order wins when a node has several.
    std::map<fs::path, fs::path> stableNames;
    std::error_code error;
    for (const fs::path& link : entriesOf(devRoot_ / "serial" / "by-id")) {
        const fs::path node = fs::canonical(link, error);
        if (error)
            continue;
        const auto [place, added] = stableNames.emplace(node, link);
        if (!added && link < place->second)
            place->second = link;
    }

    std::vector<std::tuple<std::size_t, unsigned long, FoundDevice>> found;
    for (const std::string_view folder : kNodeFolders) {
        for (const fs::path& node : entriesOf(devRoot_ / folder)) {
            const auto name = familyOf(fs::path(folder) / node.filename());
            if (!name || name->family->kind != kind)
                continue;
            const PathReport report = describeNode(*name, node, sysRoot_);
            if (!report.present)
                continue;
            const auto stable = stableNames.find(fs::canonical(node, error));
            const fs::path linkTarget = !error && stable != stableNames.end() ? stable->second : node;
            found.emplace_back(std::size_t(name->family - kFamilies), name->number,
                               FoundDevice{linkTarget.string(), node.string(), report.description, kind});
        }
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    std::vector<FoundDevice> devices;
    for (auto& item : found)
        devices.push_back(std::move(std::get<2>(item)));
    return devices;
}

// A path under the device folder, also through a serial/by-id link, is told
// by its node's name; anything else by its file type.
PathReport DeviceDiscovery::describe(const std::string& hostPath) const
{
    if (isNetworkPrinter(hostPath))
        return {true, translate("DeviceDiscovery", "network printer")};
    const fs::path path = resolved(hostPath);
    const fs::path devRoot = resolved(devRoot_);
    if (isWithin(path, devRoot)) {
        if (const auto name = familyOf(path.lexically_relative(devRoot)))
            return describeNode(*name, path, sysRoot_);
    }
    return describeOther(path);
}

std::string presentDevicesText(PortKind kind, const DeviceDiscovery& discovery)
{
    const bool serial = kind == PortKind::Serial;
    std::string list;
    for (const FoundDevice& found : discovery.present(kind)) {
        //: Between two devices of a list.
        list += (list.empty() ? "" : translate("DeviceDiscovery", ", "))
            //: A device's path and what it is: "/dev/ttyS0 (serial port)".
            + withArgs(translate("DeviceDiscovery", "%1 (%2)"), {found.linkTarget, found.description});
    }
    if (list.empty())
        return serial ? translate("DeviceDiscovery", "No serial device is present on this machine.")
                      : translate("DeviceDiscovery", "No printer is present on this machine.");
    return withArgs(serial ? translate("DeviceDiscovery", "Serial devices present: %1.")
                           : translate("DeviceDiscovery", "Printers present: %1."),
                    {list});
}
