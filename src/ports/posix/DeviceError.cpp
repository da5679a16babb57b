/*
 * Turns a failed step on a host device (an errno at Open, Lock, Connect and the like) into a
 * DeviceFailure with a kind, a reason and a hint, and turns an untrusted device-name folder into
 * its own text. deviceFailure combines kindOf, which callers act on, with hintFor, which reads
 * stat, group and passwd entries and the devices DeviceDiscovery finds. describeDeviceFailure,
 * throwDeviceFailure and deviceProblem each pass that result through composeFailureText with the
 * port from failedPort and the alias spelled by entryName. Folder problems go through folderText,
 * which chooses its sentence by FolderProblem::Kind.
 */
#include "DeviceError.h"

#include "DeviceDiscovery.h"
#include "DeviceFolder.h"
#include "NetworkPrinter.h"
#include "Translation.h"

#include <cstring>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The network flag comes from the host path alone, so one HostDevice always yields the same
// FailedPort for every text built from it.
FailedPort failedPort(const HostDevice& device)
{
    return {device.name, device.hostPath, device.kind, isNetworkPrinter(device.hostPath)};
}

// An alias is spelled as its entry in the device-name folder: "com6".
std::string failedStep(DeviceStep step, const HostDevice& device)
{
    // The leading :: calls the global failedStep overload that takes a FailedPort, not this helper
    // again.
    return ::failedStep(step, failedPort(device), entryName(device.name));
}

// A path as a shell word: in single quotes, where only a single quote
// itself needs care, so that "$", "`", "\"" or blanks in it stay as they are.
std::string quoted(const std::string& path)
{
    // Example: a'b becomes 'a'\''b'. The opening quote, then a, then the inner quote as '\''
    // (close, escaped quote, reopen), then b and the closing quote.
    std::string word = "'";
    for (const char c : path)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// lstat judges a symbolic link by its own owner, not its target's. A path that cannot be stat'ed
// counts as not owned.
bool ownedByUser(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

// What is in a folder's place, by its file type: a FIFO is no "file".
std::string whatIsAt(const std::string& path)
{
    struct stat info {};
    // lstat, so a symbolic link in the folder's place is reported as a link and not as whatever it
    // points to.
    if (::lstat(path.c_str(), &info) != 0)
        return translate("DeviceError", "nothing readable");
    if (S_ISREG(info.st_mode))
        return translate("DeviceError", "a file");
    if (S_ISFIFO(info.st_mode))
        return translate("DeviceError", "a FIFO");
    if (S_ISLNK(info.st_mode))
        return translate("DeviceError", "a symbolic link");
    return translate("DeviceError", "a device or other special file");
}

// Where to keep the device names instead of a folder the user cannot mend.
std::string elsewhereHint(const std::string& variable)
{
    // With no base variable the hint names XDG_CONFIG_HOME, so the sentence always has a variable
    // to set.
    return withArgs(translate("DeviceError", "Ask its owner or root to mend it, or keep the device names in a folder "
                                             "of your own: start the program with %1 set to a folder of yours."),
                    {variable.empty() ? std::string("XDG_CONFIG_HOME") : variable});
}

std::string userName(uid_t uid)
{
    // getpwuid gives null for a uid with no passwd entry; the text then carries only the number,
    // "user uid 1001" rather than "user <name> (uid 1001)".
    const passwd* entry = ::getpwuid(uid);
    const std::string number = std::to_string(uid);
    return entry ? withArgs(translate("DeviceError", "user %1 (uid %2)"), {entry->pw_name, number})
                 : withArgs(translate("DeviceError", "user uid %1"), {number});
}

// How to point the name at the device the printer hangs on from the window
// (pattern: %1 the host path, %2 the name as the window's menu shows it),
// and which devices of its kind the machine has.
std::string connectHint(const HostDevice& device, const std::string& pattern)
{
    // A default DeviceDiscovery reads this machine's /sys and /dev, so the hint lists the devices
    // really present, appended after the pattern's sentence.
    return withArgs(pattern, {device.hostPath, portName(device.name)}) + " "
        + presentDevicesText(device.kind, DeviceDiscovery());
}

// Names the group that really owns the device, and suggests joining it only
// where that group may write to it.
std::string permissionHint(const HostDevice& device)
{
    struct stat info {};
    // stat follows links, so the mode and owner are the device node's. Callers reach this after
    // EACCES or EPERM, so a failing stat is put down to a folder on the way that cannot be
    // searched.
    if (::stat(device.hostPath.c_str(), &info) != 0)
        return withArgs(translate("DeviceError", "A folder on the way to %1 may not be searched by you."),
                        {device.hostPath});
    const group* owners = ::getgrgid(info.st_gid);
    // Joining the group is suggested only when the group-write bit is set and the gid resolves to
    // a name. For example, mode 0660 qualifies, while 0644 falls through to the owner checks
    // below.
    if ((info.st_mode & S_IWGRP) && owners)
        return withArgs(translate("DeviceError",
                                  "The device belongs to the group \"%1\", which may write to it. Your user must "
                                  "be a member of it: sudo usermod -aG %1 $USER, then log out and in again."),
                        {owners->gr_name});
    // Owner uid 0 with no group write means no group membership helps.
    if (info.st_uid == 0)
        return translate("DeviceError",
                         "Only root may write to it; a udev rule or the device's owner must grant access.");
    return withArgs(translate("DeviceError", "Only its owner, %1, may write to it; a udev rule or the device's owner "
                                             "must grant access."),
                    {userName(info.st_uid)});
}

bool isInUse(DeviceStep step, int error)
{
    // EBUSY means in use at every step; EWOULDBLOCK and EAGAIN mean it only at the Lock step and
    // fall through to other kinds elsewhere.
    return error == EBUSY || ((step == DeviceStep::Lock) && (error == EWOULDBLOCK || error == EAGAIN));
}

std::string goneHint(DeviceStep step, const HostDevice& device)
{
    // Opening a serial node with no UART behind it fails with EIO.
    if (step == DeviceStep::Open && device.kind == PortKind::Serial)
        return connectHint(device, translate("DeviceError",
                                             "There is no serial hardware behind %1. If the printer hangs on a USB "
                                             "serial adapter or elsewhere, connect %2 to the device the printer is "
                                             "attached to: right-click the port list in the window and choose "
                                             "\"Connect %2 to\"."));
    // Every case other than a serial Open gets the general hint for a device that went away.
    return deviceGoneHint();
}

NetworkFault networkFault(int error)
{
    // Any other errno maps to NetworkFault::None, leaving networkHint to pick its general text.
    switch (error) {
    case ECONNREFUSED:
        return NetworkFault::Refused;
    case EHOSTUNREACH:
    case ENETUNREACH:
        return NetworkFault::Unreachable;
    case EPIPE:
    case ECONNRESET:
        return NetworkFault::Closed;
    default:
        return NetworkFault::None;
    }
}

// What kind of failure an error number means at a step, for callers that
// act on the kind rather than on the text.
FailureKind kindOf(DeviceStep step, const HostDevice& device, int error)
{
    // In-use is tested first, so EBUSY at Connect is InUse. Every other Connect error,
    // ECONNREFUSED included, is NetworkUnreachable whatever its number.
    if (isInUse(step, error))
        return FailureKind::InUse;
    if (step == DeviceStep::Connect)
        return FailureKind::NetworkUnreachable;
    switch (error) {
    // kStalledError is the program's own value, tested in the same switch as the errno values.
    case kStalledError:
        return FailureKind::Stalled;
    case EACCES:
    case EPERM:
        return FailureKind::Permission;
    case ENOENT:
        return FailureKind::NotFound;
    case ENOTTY:
        return FailureKind::NotASerialPort;
    case ENOSPC:
        // Only a parallel port reads ENOSPC as out of paper; on a serial port it is Other.
        return device.kind == PortKind::Parallel ? FailureKind::OutOfPaper : FailureKind::Other;
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
    case ECONNRESET:
        // A serial node with no UART behind it counts as absent.
        return step == DeviceStep::Open && device.kind == PortKind::Serial ? FailureKind::NotFound
                                                                            : FailureKind::DeviceGone;
    default:
        return FailureKind::Other;
    }
}

std::string hintFor(DeviceStep step, const HostDevice& device, int error)
{
    // Both the Connect step and a network host path take the network hint, whatever the step, with
    // errno narrowed by networkFault.
    if (step == DeviceStep::Connect || isNetworkPrinter(device.hostPath))
        return networkHint(networkFault(error));
    switch (error) {
    case EACCES:
    case EPERM:
        return permissionHint(device);
    case ENOENT:
        return connectHint(device, translate("DeviceError",
                                             "Plug the printer in, or connect %2 to the device the printer is "
                                             "attached to: right-click the port list in the window and choose "
                                             "\"Connect %2 to\"."));
    case ENOTTY:
        return translate("DeviceError", "This is not a serial port; link the name to a serial device.");
    case ENOSPC:
        // A serial ENOSPC gets no hint, matching kindOf's Other for it.
        if (device.kind != PortKind::Parallel)
            return {};
        return outOfPaperHint();
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
    case ECONNRESET:
        return goneHint(step, device);
    // Unlisted errors get an empty hint; the failure text then has only the reason.
    default:
        return {};
    }
}

// Why the folder cannot be used, then what to do about it. A folder whose
// base comes from an environment variable (XDG_CONFIG_HOME) names the
// variable, which the operator may set elsewhere.
std::string folderText(const FolderProblem& problem, const std::string& folder)
{
    const std::string& path = problem.path;
    const std::string& variable = problem.baseVariable;
    // Each case returns; the variable-naming forms are chosen when problem.baseVariable is set, so
    // the operator learns which setting produced the path.
    switch (problem.kind) {
    case FolderProblem::Kind::BaseParentMissing: {
        // For example, a path of /home/x/.config gives the parent /home/x.
        const std::string parent = std::filesystem::path(path).parent_path().string();
        if (variable.empty())
            return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: the folder %2 has "
                                                     "no parent folder %3. Create that folder."),
                            {folder, path, parent});
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: %4 names %2, which has "
                                                 "no parent folder %3. Create that folder, or set %4 to a folder of "
                                                 "yours."),
                        {folder, path, parent, variable});
    }
    case FolderProblem::Kind::BaseNotAFolder:
        if (variable.empty())
            return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: %2 is not a folder "
                                                     "(%3). Move it out of the way."),
                            {folder, path, whatIsAt(path)});
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: %3 names %2, which is not "
                                                 "a folder (%4). Move it out of the way, or set %3 to a folder of "
                                                 "yours."),
                        {folder, path, variable, whatIsAt(path)});
    case FolderProblem::Kind::ForeignLink:
        return withArgs(translate("DeviceError", "The device-name folder %1 is not trusted: it is reached through the "
                                                 "symbolic link %2, which belongs to %3. Nothing in it is used and no "
                                                 "port is opened. Remove that link as its owner or as root (rm %4); "
                                                 "the program then makes the folder afresh."),
                        {folder, path, userName(problem.owner), quoted(path)});
    case FolderProblem::Kind::NotAFolder:
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be used: %2 is not a folder. Move "
                                                 "it out of the way (mv %3 %4); the program then makes the folder "
                                                 "afresh."),
                        {folder, path, quoted(path), quoted(path + ".old")});
    case FolderProblem::Kind::NotOwned:
        return withArgs(translate("DeviceError", "The device-name folder %1 is not trusted: %2 belongs to %3, not to "
                                                 "you. Nothing in it is used and no port is opened. Remove it as its "
                                                 "owner or as root (rm -r %4); the program then makes the folder "
                                                 "afresh."),
                        {folder, path, userName(problem.owner), quoted(path)});
    case FolderProblem::Kind::WritableByOthers: {
        // "%04o" prints a mode such as 0775 as "0775", well inside the eight bytes with its
        // terminator.
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(problem.mode));
        return withArgs(translate("DeviceError", "The device-name folder %1 is not trusted: group or others may "
                                                 "write into %2 (mode %3). Nothing in it is used and no port is "
                                                 "opened. Make it writable by you alone: chmod go-w %4"),
                        {folder, path, mode, quoted(path)});
    }
    case FolderProblem::Kind::Inaccessible:
        // Only an owner can chmod, so chmod 700 is offered just when the path is the user's.
        // Otherwise the elsewhere hint follows.
        if (ownedByUser(path))
            return withArgs(translate("DeviceError", "The device-name folder %1 cannot be used: %2: %3. It must be "
                                                     "yours, readable and writable by you: chmod 700 %4"),
                            {folder, path, std::strerror(problem.error), quoted(path)});
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be used: %2: %3."),
                        {folder, path, std::strerror(problem.error)})
            + " " + elsewhereHint(variable);
    // The strerror text of problem.error gives the reason creation failed, and the elsewhere hint
    // offers another folder.
    case FolderProblem::Kind::CannotCreate:
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: %2 could not be "
                                                 "created: %3."),
                        {folder, path, std::strerror(problem.error)})
            + " " + elsewhereHint(variable);
    case FolderProblem::Kind::OnTheWayNotOwned:
        return withArgs(translate("DeviceError", "The device-name folder %1 is not trusted: the folder %2 on the way "
                                                 "to it belongs to %3, who could put anything in its place. Nothing "
                                                 "in it is used and no port is opened."),
                        {folder, path, userName(problem.owner)})
            + " " + elsewhereHint(variable);
    case FolderProblem::Kind::OnTheWayWritable: {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(problem.mode));
        const std::string reason = withArgs(
            translate("DeviceError", "The device-name folder %1 is not trusted: group or others may write into %2 "
                                     "(mode %3), a folder on the way to it, and so could put anything in its place. "
                                     "Nothing in it is used and no port is opened."),
            {folder, path, mode});
        // When the folder on the way is the user's own (euid), chmod is offered. Otherwise its
        // owner is named with the go-w or sticky remedy, plus the elsewhere hint.
        if (problem.owner == ::geteuid())
            return reason + " "
                + withArgs(translate("DeviceError", "Make it writable by you alone: chmod go-w %1"), {quoted(path)});
        return reason + " "
            + withArgs(translate("DeviceError", "It belongs to %1, who may make it writable by its owner alone "
                                                "(chmod go-w %2) or sticky (chmod +t %2)."),
                       {userName(problem.owner), quoted(path)})
            + " " + elsewhereHint(variable);
    }
    }
    // Reached only for a Kind value the switch does not list; the text is then empty.
    return {};
}

} // namespace

DeviceFailure deviceFailure(DeviceStep step, const HostDevice& device, int error)
{
    // timedOut holds only for kStalledError that isInUse does not claim. The hint starts empty and
    // is filled below.
    DeviceFailure failure{step, kindOf(step, device, error), error == kStalledError && !isInUse(step, error), error,
                          std::strerror(error), {}};
    // Busy devices and timeouts get no hint; their kind alone says what happened.
    if (failure.kind != FailureKind::InUse && !failure.timedOut)
        failure.hint = hintFor(step, device, error);
    return failure;
}

std::string describeDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                                  std::chrono::milliseconds stallLimit)
{
    // The same DeviceFailure and port go into both the returned text and the thrown Failure, so
    // the two read alike.
    return composeFailureText(deviceFailure(step, device, error), failedPort(device), entryName(device.name),
                              stallLimit)
        .whole();
}

void throwDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                        std::chrono::milliseconds stallLimit)
{
    const DeviceFailure failure = deviceFailure(step, device, error);
    // The errno travels with the Failure as a system_category error_code, beside the kind and the
    // composed text.
    throw Failure(failure.kind,
                  composeFailureText(failure, failedPort(device), entryName(device.name), stallLimit),
                  std::error_code(error, std::system_category()));
}

std::string folderProblemText(const HostDevice& device)
{
    // Precondition: device.folderProblem is set. It is dereferenced without a check.
    return folderText(*device.folderProblem, device.folder);
}

std::string describeFolderProblem(const HostDevice& device)
{
    // A folder problem is reported as a failure of the Open step, followed by the folder's text.
    return failedStep(DeviceStep::Open, device) + folderProblemText(device);
}

void throwFolderProblem(const HostDevice& device)
{
    // Every folder problem is FolderUntrusted, with an empty hint part: the folder text already
    // says what to do.
    throw Failure(FailureKind::FolderUntrusted,
                  FailureText{failedStep(DeviceStep::Open, device), folderProblemText(device), {}});
}

// The entry is left as it was: the folder is not trusted (device.folderProblem),
// or the link could not be made (error).
Failure linkFailure(const HostDevice& device, const std::string& target, int error)
{
    // The "Could not connect … to …" prefix starts every text below.
    const std::string failed = withArgs(translate("DeviceError", "Could not connect %1 to %2: "),
                                        {portName(device.name), target});
    // An untrusted folder wins over the errno: the folder's text is given in its place.
    if (device.folderProblem)
        return Failure(FailureKind::FolderUntrusted, failed + folderProblemText(device));
    const std::error_code systemError(error, std::system_category());
    // These errors are read as a folder standing at the host path where the link should go.
    if (error == EISDIR || error == ENOTEMPTY || error == EEXIST)
        return Failure(FailureKind::Other,
                       failed
                           + withArgs(translate("DeviceError", "%1 is a folder, not a link. Move it out of the way "
                                                               "(mv %2 %3) and connect again."),
                                      {device.hostPath, quoted(device.hostPath), quoted(device.hostPath + ".old")}),
                       systemError);
    // Other link errors are classed as if they came from opening the device, with strerror as the
    // reason.
    return Failure(kindOf(DeviceStep::Open, device, error),
                   FailureText{failed, reasonSentence(std::strerror(error)), {}}, systemError);
}

Failure deviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device, const std::string& reason,
                      const std::string& hint)
{
    // No errno (0) and no timeout. The stall limit is the default because a timeout text is never
    // composed here.
    const DeviceFailure failure{step, kind, false, 0, reason, hint};
    return Failure(kind, composeFailureText(failure, failedPort(device), entryName(device.name), kDefaultStallLimit));
}

void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device, const std::string& reason,
                        const std::string& hint)
{
    throw deviceProblem(kind, step, device, reason, hint);
}

void throwNotADevice(const HostDevice& device, const std::string& target, mode_t mode)
{
    // The name's entry in the device-name folder when it has one, else the
    // path the name reaches by default.
    const std::string entry = device.folderDescriptor
        ? (std::filesystem::path(device.folder) / entryName(device.name)).string()
        : device.hostPath;
    // Regular files, folders and block devices get their own words; any other type is "a special
    // file of another kind".
    const std::string what = S_ISREG(mode) ? translate("DeviceError", "a regular file")
                           : S_ISDIR(mode) ? translate("DeviceError", "a folder")
                                           : S_ISBLK(mode) ? translate("DeviceError", "a disk")
                                           : translate("DeviceError", "a special file of another kind");
    // When entry equals target, the entry itself is the non-device. Otherwise the entry leads
    // through a link to target, and both are named.
    const std::string reason = entry == target
        ? withArgs(translate("DeviceError", "%1 is %2, not a device; nothing was written to it"), {entry, what})
        : withArgs(translate("DeviceError", "%1 leads to %2, which is %3, not a device; nothing was written to it"),
                   {entry, target, what});
    // px9tester's aliases are set by the program itself, never by the operator.
    if (aliasUnit(device.name))
        throwDeviceProblem(FailureKind::Other, DeviceStep::Open, device, reason);
    throwDeviceProblem(FailureKind::Other, DeviceStep::Open, device, reason,
                       withArgs(translate("DeviceError", "Connect %1 to the printer's device: right-click the port "
                                                         "list in the window and choose \"Connect %1 to\"."),
                                {portName(device.name)}));
}

// Returns empty when the path is writable, and also for any access error other than EACCES, such
// as ENOENT.
std::string writeAccessProblem(const std::string& hostPath)
{
    // The real user's rights, which are the program's: it is not set-id.
    if (::access(hostPath.c_str(), W_OK) == 0 || errno != EACCES)
        return {};
    //: %1: who may write to the device and how to join them.
    return withArgs(translate("DeviceError", "You may not write to this device. %1"),
                    {permissionHint(HostDevice{{}, hostPath, PortKind::Serial, {}, std::nullopt})});
}
