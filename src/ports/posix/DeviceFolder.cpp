#include "DeviceFolder.h"

#include "NetworkPrinter.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Kind = FolderProblem::Kind;

namespace {

FolderProblem problemAt(Kind kind, const fs::path& path, uid_t owner = 0, mode_t mode = 0, int error = 0)
{
    return FolderProblem{kind, path.string(), owner, mode, error, {}};
}

// A symbolic link on the way to the folder that neither the user nor root
// made could lead anywhere, such as into another user's files.
std::optional<FolderProblem> foreignLinkOnTheWay(const fs::path& path)
{
    fs::path prefix;
    for (const fs::path& part : path) {
        prefix /= part;
        struct stat info {};
        if (::lstat(prefix.c_str(), &info) != 0)
            return std::nullopt;  // the rest does not exist yet
        if (S_ISLNK(info.st_mode) && info.st_uid != ::geteuid() && info.st_uid != 0)
            return problemAt(Kind::ForeignLink, prefix, info.st_uid);
    }
    return std::nullopt;
}

// The folder the program's own folders go in, such as ~/.config: made when
// missing (its parent must exist), but it need not be private.
std::optional<FolderProblem> ensureBaseFolder(const fs::path& base)
{
    struct stat info {};
    if (::stat(base.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode) ? std::nullopt : std::optional(problemAt(Kind::BaseNotAFolder, base));
    if (errno == ENOENT && (::mkdir(base.c_str(), 0700) == 0 || errno == EEXIST))
        return std::nullopt;
    if (errno == ENOENT)
        return problemAt(Kind::BaseParentMissing, base);
    return problemAt(Kind::Inaccessible, base, 0, 0, errno);
}

std::optional<std::filesystem::path> usableHome()
{
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* entry = ::getpwuid(::geteuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    struct stat info {};
    if (!home || home[0] != '/' || ::stat(home, &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return fs::path(home);
}

// One of the program's own folders, made when missing: it must be a folder
// of the user's that no one else can write into, or someone else could point
// the port names anywhere.
std::optional<FolderProblem> ensurePrivateFolder(const fs::path& dir)
{
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        if (errno != ENOENT || (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            || ::stat(dir.c_str(), &info) != 0)
            return problemAt(Kind::Inaccessible, dir, 0, 0, errno);
    }
    if (!S_ISDIR(info.st_mode))
        return problemAt(Kind::NotAFolder, dir);
    if (info.st_uid != ::geteuid())
        return problemAt(Kind::NotOwned, dir, info.st_uid);
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return problemAt(Kind::WritableByOthers, dir, info.st_uid, info.st_mode & 07777);
    return std::nullopt;
}

std::optional<std::string> readLink(const fs::path& entry)
{
    std::string target(4096, '\0');
    const ssize_t length = ::readlink(entry.c_str(), target.data(), target.size());
    if (length < 0)
        return std::nullopt;
    if (std::size_t(length) == target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    target.resize(std::size_t(length));
    return target;
}

} // namespace

std::string defaultHostPath(std::string_view deviceName)
{
    const auto unit = defaultUnit(deviceName);
    if (!unit)
        return {};
    if (portKindOf(deviceName) == PortKind::Serial)
        return serialNode(*unit);
    // Few machines still have a parallel port; a USB printer is the usual
    // LPT1 today.
    const std::string parallel = "/dev/lp" + std::to_string(*unit);
    struct stat info {};
    return ::stat(parallel.c_str(), &info) == 0 ? parallel : "/dev/usb/lp" + std::to_string(*unit);
}

std::string serialNode(int unit)
{
    return "/dev/ttyS" + std::to_string(unit);
}

DeviceFolder::DeviceFolder(fs::path path, std::string baseVariable)
    : path_(std::move(path)), baseVariable_(std::move(baseVariable))
{
}

// Mappings are settings the user keeps, as a COM port assignment is kept:
// under the configuration home, and in /tmp only without a usable home.
DeviceFolder DeviceFolder::forCurrentUser()
{
    const fs::path ours = fs::path("kestrova-px9") / "dosdevices";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/')
        return DeviceFolder(fs::path(config) / ours, "XDG_CONFIG_HOME");
    if (const auto home = usableHome())
        return DeviceFolder(*home / ".config" / ours);  // HOME names the home, not ~/.config itself
    return DeviceFolder(fs::path("/tmp") / ("kestrova-px9-" + std::to_string(::geteuid())) / "dosdevices");
}

// Each step looks for a planted link before it creates anything, so nothing
// is made inside a folder that turns out not to be the user's; the last look
// catches a link planted while the folders were being made.
std::optional<FolderProblem> DeviceFolder::ensureTrusted() const
{
    const fs::path base = path_.parent_path().parent_path();
    std::optional<FolderProblem> problem = foreignLinkOnTheWay(base);
    if (!problem)
        problem = ensureBaseFolder(base);
    for (const fs::path& dir : {path_.parent_path(), path_}) {
        if (!problem)
            problem = foreignLinkOnTheWay(dir);
        if (!problem)
            problem = ensurePrivateFolder(dir);
    }
    if (!problem)
        problem = foreignLinkOnTheWay(path_);
    if (problem)
        problem->baseVariable = baseVariable_;
    return problem;
}

bool DeviceFolder::link(std::string_view name, const std::string& hostPath) const
{
    if (ensureTrusted())
        return false;
    const fs::path entry = path_ / entryName(name);
    const fs::path staged = path_ / ("." + entryName(name) + "." + std::to_string(::getpid()) + ".new");
    ::unlink(staged.c_str());
    if (::symlink(hostPath.c_str(), staged.c_str()) != 0)
        return false;
    if (::rename(staged.c_str(), entry.c_str()) != 0) {
        ::unlink(staged.c_str());
        return false;
    }
    return true;
}

// Until the folder is trusted, nothing in it is looked at and the name
// reaches no device at all: neither someone else's link nor a default.
HostDevice DeviceFolder::locate(std::string_view deviceName) const
{
    const std::string entry = entryName(deviceName);
    const fs::path entryPath = path_ / entry;
    HostDevice device;
    device.name = std::string(deviceName);
    device.kind = portKindOf(entry);
    device.folder = path_.string();
    device.hostPath = entryPath.string();
    device.folderProblem = ensureTrusted();
    if (device.folderProblem)
        return device;

    struct stat info {};
    if (::lstat(entryPath.c_str(), &info) == 0) {
        if (!S_ISLNK(info.st_mode))
            return device;  // a FIFO, device node or file the user put there is used as it is
        if (const auto target = readLink(entryPath)) {
            const bool relative = fs::path(*target).is_relative() && !isNetworkPrinter(*target);
            device.hostPath = relative ? (path_ / *target).string() : *target;
            return device;
        }
    }
    if (errno != ENOENT) {
        device.folderProblem = problemAt(Kind::Inaccessible, path_, 0, 0, errno);
        return device;
    }
    if (const std::string fallback = defaultHostPath(entry); !fallback.empty())
        device.hostPath = fallback;
    return device;
}
