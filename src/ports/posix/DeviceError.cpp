#include "DeviceError.h"

#include "DeviceDiscovery.h"
#include "DeviceFolder.h"
#include "Translation.h"

#include <cstring>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// %1 is the device name, %2 its host path.
std::string failedStepPattern(DeviceStep step)
{
    switch (step) {
    case DeviceStep::Open:
    case DeviceStep::Lock:
        return translate("DeviceError", "Could not open %1 (%2): ");
    case DeviceStep::Connect:
        return translate("DeviceError", "Could not connect to %1 (%2): ");
    case DeviceStep::Configure:
        return translate("DeviceError", "Could not set up %1 (%2): ");
    case DeviceStep::Write:
        return translate("DeviceError", "Could not write to %1 (%2): ");
    case DeviceStep::Drain:
        return translate("DeviceError", "Could not finish sending to %1 (%2): ");
    }
    return translate("DeviceError", "Could not use %1 (%2): ");
}

// "Could not open lpt2 (/dev/lp1): ": the name as the operator knows it,
// without the colon of "lpt2:", and the host path it reached.
std::string failedStep(DeviceStep step, const HostDevice& device)
{
    std::string name = device.name;
    if (name.ends_with(':'))
        name.pop_back();
    return withArgs(failedStepPattern(step), {name, device.hostPath});
}

// A reason closes its sentence after the failed step: the system's own
// reason or one of this program's.
std::string reasonSentence(const std::string& reason)
{
    //: The end of a reason's sentence, such as the system's "No such file or directory".
    return withArgs(translate("DeviceError", "%1."), {reason});
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string userName(uid_t uid)
{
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
    return withArgs(pattern, {device.hostPath, portName(device.name)}) + " " + presentDevicesText(device.kind, DeviceDiscovery());
}

// Names the group that really owns the device, and suggests joining it only
// where that group may write to it.
std::string permissionHint(const HostDevice& device)
{
    struct stat info {};
    if (::stat(device.hostPath.c_str(), &info) != 0)
        return withArgs(translate("DeviceError", "A folder on the way to %1 may not be searched by you."),
                        {device.hostPath});
    const group* owners = ::getgrgid(info.st_gid);
    if ((info.st_mode & S_IWGRP) && owners)
        return withArgs(translate("DeviceError",
                                  "The device belongs to the group \"%1\", which may write to it. Your user must "
                                  "be a member of it: sudo usermod -aG %1 $USER, then log out and in again."),
                        {owners->gr_name});
    if (info.st_uid == 0)
        return translate("DeviceError",
                         "Only root may write to it; a udev rule or the device's owner must grant access.");
    return withArgs(translate("DeviceError", "Only its owner, %1, may write to it; a udev rule or the device's owner "
                                             "must grant access."),
                    {userName(info.st_uid)});
}

bool isInUse(DeviceStep step, int error)
{
    return error == EBUSY || ((step == DeviceStep::Lock) && (error == EWOULDBLOCK || error == EAGAIN));
}

std::string secondsText(std::chrono::milliseconds limit)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(limit).count());
    return text;
}

std::string stallText(std::chrono::milliseconds stallLimit)
{
    return withArgs(translate("DeviceError", "The printer accepted no data for %1 seconds. Check that it is switched "
                                             "on, has paper, that the cable is in, and that the handshake setting "
                                             "matches the printer."),
                    {secondsText(stallLimit)});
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
    return translate("DeviceError",
                     "The device is gone or nothing is attached to it: check that it is plugged in and switched on.");
}

std::string networkHint(int error)
{
    switch (error) {
    case ECONNREFUSED:
        return translate("DeviceError", "Nothing takes print jobs at that address and port: check that the printer "
                                         "is switched on and that the port is right (9100 on most receipt printers).");
    case EHOSTUNREACH:
    case ENETUNREACH:
        return translate("DeviceError", "The network cannot reach that address: check the address, the cable and the "
                                         "network settings.");
    default:
        return {};
    }
}

// What kind of failure an error number means at a step, for callers that
// act on the kind rather than on the text.
FailureKind kindOf(DeviceStep step, const HostDevice& device, int error)
{
    if (isInUse(step, error))
        return FailureKind::InUse;
    if (step == DeviceStep::Connect)
        return FailureKind::NetworkUnreachable;
    switch (error) {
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
    if (step == DeviceStep::Connect)
        return networkHint(error);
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
        if (device.kind != PortKind::Parallel)
            return {};
        return translate("DeviceError", "The printer is out of paper: load paper and try again.");
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
    case ECONNRESET:
        return goneHint(step, device);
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
    switch (problem.kind) {
    case FolderProblem::Kind::BaseParentMissing: {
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
            return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: the folder %2 is a "
                                                     "file, not a folder. Move the file out of the way."),
                            {folder, path});
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be made: %3 names %2, which is a "
                                                 "file, not a folder. Move the file out of the way, or set %3 to a "
                                                 "folder of yours."),
                        {folder, path, variable});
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
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(problem.mode));
        return withArgs(translate("DeviceError", "The device-name folder %1 is not trusted: group or others may "
                                                 "write into %2 (mode %3). Nothing in it is used and no port is "
                                                 "opened. Make it writable by you alone: chmod go-w %4"),
                        {folder, path, mode, quoted(path)});
    }
    case FolderProblem::Kind::Inaccessible:
        return withArgs(translate("DeviceError", "The device-name folder %1 cannot be used: %2: %3. It must be "
                                                 "yours, readable and writable by you: chmod 700 %4"),
                        {folder, path, std::strerror(problem.error), quoted(path)});
    }
    return {};
}

} // namespace

std::string describeDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                                  std::chrono::milliseconds stallLimit)
{
    if (isInUse(step, error))
        return failedStep(step, device)
            + translate("DeviceError", "The port is in use by another program. Close the other program (a "
                                       "terminal, a modem manager or a print spooler) and try again.");
    if (error == kStalledError && step == DeviceStep::Connect)
        return failedStep(step, device)
            + withArgs(translate("DeviceError", "The printer did not answer within %1 seconds: check the address, "
                                                "that the printer is switched on and that it is on the network."),
                       {secondsText(stallLimit)});
    if (error == kStalledError)
        return failedStep(step, device) + stallText(stallLimit);
    const std::string hint = hintFor(step, device, error);
    return failedStep(step, device) + reasonSentence(std::strerror(error)) + (hint.empty() ? "" : "\n" + hint);
}

void throwDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                        std::chrono::milliseconds stallLimit)
{
    throw Failure(kindOf(step, device, error), describeDeviceFailure(step, device, error, stallLimit),
                  std::error_code(error, std::system_category()));
}

std::string folderProblemText(const HostDevice& device)
{
    return folderText(*device.folderProblem, device.folder);
}

std::string describeFolderProblem(const HostDevice& device)
{
    return failedStep(DeviceStep::Open, device) + folderProblemText(device);
}

void throwFolderProblem(const HostDevice& device)
{
    throw Failure(FailureKind::FolderUntrusted, describeFolderProblem(device));
}

void throwDeviceProblem(FailureKind kind, DeviceStep step, const HostDevice& device, const std::string& reason,
                        const std::string& hint)
{
    throw Failure(kind, failedStep(step, device) + reasonSentence(reason) + (hint.empty() ? "" : "\n" + hint));
}
