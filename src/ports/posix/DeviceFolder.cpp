#include "DeviceFolder.h"

#include "DeviceError.h"
#include "NetworkPrinter.h"
#include "PrinterQueue.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Kind = FolderProblem::Kind;

namespace {

FolderProblem problemAt(Kind kind, const fs::path& path, uid_t owner = 0, mode_t mode = 0, int error = 0)
{
    return FolderProblem{kind, path.string(), owner, mode, error, {}};
}

std::optional<std::string> readLinkAt(int folder, const std::string& entry)
{
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlinkat(folder, entry.c_str(), target.data(), target.size());
    if (length < 0)
        return std::nullopt;
    if (std::size_t(length) == target.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    target.resize(std::size_t(length));
    return target;
}

using Descriptor = std::shared_ptr<const int>;

Descriptor adopt(int fd)
{
    return Descriptor(new int(fd), [](const int* owned) {
        ::close(*owned);
        delete owned;
    });
}

// What a step of the walk may be: a folder above the base (it must exist),
// the base such as ~/.config (made when missing), or one of the program's
// own folders (made when missing, and private to the user).
enum class Role { OnTheWay, Base, Own };

struct Pending {
    std::string name;
    Role role;
};

// A folder the walk has checked, held open.
struct Verified {
    Descriptor fd;
    fs::path path;
};

constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kMostLinksOnTheWay = 40;

bool usersOrRoots(uid_t owner)
{
    return owner == ::geteuid() || owner == 0;
}

// Walks from "/" to the device-name folder one folder at a time, each opened
// relative to the one before and checked before the next step, as OpenSSH's
// StrictModes checks a key's folders: every folder belongs to the user or
// root and no one else may write into it, except a sticky folder such as
// /tmp, whose entries only their owners may replace; the program's own folders are the
// user's alone. A link is followed only when the user or root made it, by
// walking its text under the same rules. What is missing of the base and the
// program's folders is made (0700) in the folder just checked. Nothing is
// looked up again by its path, so nothing can be swapped in between.
class TrustWalk {
public:
    explicit TrustWalk(const fs::path& folder)
        : base_(folder.parent_path().parent_path())
    {
        std::vector<Pending> parts;
        for (const fs::path& part : fs::absolute(folder).relative_path())
            parts.push_back({part.string(), Role::OnTheWay});
        for (std::size_t n = 1; n <= 3 && n <= parts.size(); ++n)
            parts[parts.size() - n].role = n == 3 ? Role::Base : Role::Own;
        pending_.assign(parts.rbegin(), parts.rend());
    }

    std::optional<FolderProblem> run()
    {
        const int root = ::open("/", kFolderFlags);
        if (root < 0)
            return problemAt(Kind::Inaccessible, "/", 0, 0, errno);
        stack_ = {Verified{adopt(root), "/"}};
        if (auto problem = check(Role::OnTheWay))
            return problem;
        while (!pending_.empty()) {
            const Pending next = pending_.back();
            pending_.pop_back();
            if (auto problem = step(next))
                return problem;
        }
        return std::nullopt;
    }

    Descriptor folder() const { return stack_.back().fd; }

private:
    std::optional<FolderProblem> step(const Pending& next)
    {
        if (next.name.empty() || next.name == ".")
            return std::nullopt;
        if (next.name == "..") {
            if (stack_.size() > 1)
                stack_.pop_back();
            return std::nullopt;
        }
        const Verified& here = stack_.back();
        const fs::path path = here.path / next.name;
        struct stat info {};
        if (::fstatat(*here.fd, next.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return problemAt(Kind::Inaccessible, path, 0, 0, errno);
            if (next.role == Role::OnTheWay)
                return problemAt(Kind::BaseParentMissing, base_);
            if (::mkdirat(*here.fd, next.name.c_str(), 0700) != 0 && errno != EEXIST)
                return problemAt(Kind::CannotCreate, path, 0, 0, errno);
            if (::fstatat(*here.fd, next.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return problemAt(Kind::Inaccessible, path, 0, 0, errno);
        }
        // In a sticky folder that others may write into, entries of the
        // user's or root's are as safe as anywhere else: no one else may
        // rename or remove them there. check() and follow() ask no more.
        if (S_ISLNK(info.st_mode))
            return follow(next, path, info);
        const int fd = ::openat(*here.fd, next.name.c_str(), kFolderFlags);
        if (fd < 0) {
            if (errno == ENOTDIR)
                return problemAt(next.role == Role::Own ? Kind::NotAFolder : Kind::BaseNotAFolder,
                                 next.role == Role::OnTheWay ? base_ : path);
            return problemAt(Kind::Inaccessible, path, 0, 0, errno);
        }
        stack_.push_back(Verified{adopt(fd), path});
        return check(next.role);
    }

    // The folder just opened: whose it is and who may write into it.
    std::optional<FolderProblem> check(Role role)
    {
        Verified& here = stack_.back();
        struct stat info {};
        if (::fstat(*here.fd, &info) != 0)
            return problemAt(Kind::Inaccessible, here.path, 0, 0, errno);
        const bool othersWrite = info.st_mode & (S_IWGRP | S_IWOTH);
        if (role == Role::Own) {
            if (info.st_uid != ::geteuid())
                return problemAt(Kind::NotOwned, here.path, info.st_uid);
            if (othersWrite)
                return problemAt(Kind::WritableByOthers, here.path, info.st_uid, info.st_mode & 07777);
            return std::nullopt;
        }
        if (!usersOrRoots(info.st_uid))
            return problemAt(Kind::OnTheWayNotOwned, here.path, info.st_uid);
        if (othersWrite && !(info.st_mode & S_ISVTX))
            return problemAt(Kind::OnTheWayWritable, here.path, info.st_uid, info.st_mode & 07777);
        return std::nullopt;
    }

    // A link on the way is walked as its text says, under the same rules;
    // the last step of its text takes the link's place.
    // Root's links are trusted as the user's are, even in the program's own
    // place: what they lead to is checked step by step all the same.
    std::optional<FolderProblem> follow(const Pending& link, const fs::path& path, const struct stat& info)
    {
        if (!usersOrRoots(info.st_uid))
            return problemAt(Kind::ForeignLink, path, info.st_uid);
        if (++links_ > kMostLinksOnTheWay)
            return problemAt(Kind::Inaccessible, path, 0, 0, ELOOP);
        const auto text = readLinkAt(*stack_.back().fd, link.name);
        if (!text)
            return problemAt(Kind::Inaccessible, path, 0, 0, errno);
        const fs::path target(*text);
        std::vector<Pending> parts;
        for (const fs::path& part : target.relative_path())
            parts.push_back({part.string(), Role::OnTheWay});
        if (parts.empty())
            parts.push_back({".", Role::OnTheWay});
        parts.back().role = link.role;
        pending_.insert(pending_.end(), parts.rbegin(), parts.rend());
        if (target.is_absolute())
            stack_.resize(1);
        return std::nullopt;
    }

    fs::path base_;
    std::vector<Pending> pending_;  // the steps still to take, the next one last
    std::vector<Verified> stack_;   // "/" and every folder checked below it
    int links_ = 0;
};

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

DeviceFolder::Opened DeviceFolder::open() const
{
    TrustWalk walk(path_);
    Opened opened{nullptr, walk.run()};
    if (opened.problem)
        opened.problem->baseVariable = baseVariable_;
    else
        opened.descriptor = walk.folder();
    return opened;
}

std::optional<FolderProblem> DeviceFolder::ensureTrusted() const
{
    return open().problem;
}

namespace {

// ".com1.4711.new": a link made by link() before it is renamed into place.
std::string stagingName(const std::string& entry, pid_t pid)
{
    return "." + entry + "." + std::to_string(pid) + ".new";
}

// A connect that was cut short (the program killed between making the new
// link and renaming it) leaves its staging link behind; the next connect
// removes those of programs that no longer run.
void removeStaleStaging(int folder)
{
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return;
    }
    while (const dirent* item = ::readdir(dir)) {
        const std::string_view name = item->d_name;
        if (!name.starts_with('.') || !name.ends_with(".new"))
            continue;
        const auto pidStart = name.find('.', 1);
        const std::string_view pidText = name.substr(pidStart + 1, name.size() - pidStart - 5);
        if (pidStart == std::string_view::npos || pidText.empty()
            || pidText.find_first_not_of("0123456789") != std::string_view::npos || pidText.size() > 9)
            continue;
        const pid_t pid = pid_t(std::stol(std::string(pidText)));
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, item->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

// The new link is made and renamed into place inside the folder as it was
// checked; an entry that cannot be replaced (a folder) is left as it was.
std::optional<Failure> DeviceFolder::link(std::string_view name, const std::string& hostPath) const
{
    HostDevice device = describedEntry(name);
    const Opened opened = open();
    if (opened.problem) {
        device.folderProblem = opened.problem;
        return linkFailure(device, hostPath, 0);
    }
    const int folder = *opened.descriptor;
    removeStaleStaging(folder);
    const std::string entry = entryName(name);
    const std::string staged = stagingName(entry, ::getpid());
    ::unlinkat(folder, staged.c_str(), 0);
    int error = 0;
    if (::symlinkat(hostPath.c_str(), folder, staged.c_str()) != 0)
        error = errno;
    else if (::renameat(folder, staged.c_str(), folder, entry.c_str()) != 0) {
        error = errno;
        ::unlinkat(folder, staged.c_str(), 0);
    }
    if (error == 0)
        return std::nullopt;
    return linkFailure(device, hostPath, error);
}

HostDevice DeviceFolder::describedEntry(std::string_view deviceName) const
{
    const std::string entry = entryName(deviceName);
    HostDevice device;
    device.name = std::string(deviceName);
    device.kind = portKindOf(entry);
    device.folder = path_.string();
    device.hostPath = (path_ / entry).string();
    return device;
}

// Until the folder is trusted, nothing in it is looked at and the name
// reaches no device at all: neither someone else's link nor a default. The
// entry is looked up, read and later opened in the folder as it was checked.
HostDevice DeviceFolder::locate(std::string_view deviceName) const
{
    const std::string entry = entryName(deviceName);
    HostDevice device = describedEntry(deviceName);
    const Opened opened = open();
    device.folderProblem = opened.problem;
    if (device.folderProblem)
        return device;

    const int folder = *opened.descriptor;
    struct stat info {};
    if (::fstatat(folder, entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        device.folderDescriptor = opened.descriptor;
        if (!S_ISLNK(info.st_mode)) {
            // A FIFO, device node or file the user put there is used as it is.
            device.openPath = entry;
            device.entryItself = true;
            return device;
        }
        if (const auto target = readLinkAt(folder, entry)) {
            const bool relative = fs::path(*target).is_relative() && !isNetworkPrinter(*target) && !isPrinterQueue(*target);
            device.hostPath = relative ? (path_ / *target).string() : *target;
            if (relative)
                device.openPath = *target;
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
