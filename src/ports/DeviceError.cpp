/*
 * Turns a failed port operation into one message for the operator. The message opens with "Could
 * not <verb> <name> (<host path>): ". It goes on with either a sentence of its own (port in use,
 * no progress within the stall limit) or the system's strerror text, then, on a new line, a hint
 * chosen by errno, step and device kind. Some hints look at the machine itself: permission hints
 * stat the device and look up its group and owner, and missing-name hints list the devices of that
 * kind that discovery finds. folderText explains separately why the device-name folder was
 * refused. The describe functions build the text, and the throw functions wrap it in a Failure.
 */
#include "DeviceError.h"

#include "DeviceDiscovery.h"

#include <cstring>
#include <filesystem>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

namespace {

// Lock reads as "open" too, so the operator sees one verb for opening and taking the device. The
// trailing return covers a value outside the listed cases.
std::string stepText(DeviceStep step)
{
    switch (step) {
    case DeviceStep::Open:
    case DeviceStep::Lock:
        return "open";
    case DeviceStep::Connect:
        return "connect to";
    case DeviceStep::Configure:
        return "set up";
    case DeviceStep::Write:
        return "write to";
    case DeviceStep::Drain:
        return "finish sending to";
    }
    return "use";
}

// "Could not open lpt2 (/dev/lp1): ": the name as the operator knows it,
// without the colon of "lpt2:", and the host path it reached.
std::string failedStep(DeviceStep step, const HostDevice& device)
{
    // The name keeps the case it was given. For example, Open on "lpt2:" at /dev/lp1 gives "Could
    // not open lpt2 (/dev/lp1): ".
    std::string name = device.name;
    if (name.ends_with(':'))
        name.pop_back();
    return "Could not " + stepText(step) + " " + name + " (" + device.hostPath + "): ";
}

std::string quoted(const std::string& path)
{
    return "\"" + path + "\"";
}

std::string userName(uid_t uid)
{
    // With no passwd entry for the uid, only the number is shown ("user uid 1001"); otherwise the
    // name comes first, as in "user lp (uid 7)".
    const passwd* entry = ::getpwuid(uid);
    const std::string number = "uid " + std::to_string(uid);
    return entry ? "user " + std::string(entry->pw_name) + " (" + number + ")" : "user " + number;
}

// The bare entry name ("com2", "lpt1") of a device name.
std::string entryOf(const HostDevice& device)
{
    // Strips the colon and lower-cases, so "COM6" and "com6" both compare as "com6" below.
    std::string entry = device.name;
    if (entry.ends_with(':'))
        entry.pop_back();
    for (char& c : entry)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return entry;
}

// com5 ... com8 are the aliases px9tester resets to the first four serial
// ports at every print test, so pointing them elsewhere cannot help.
bool isSerialAlias(const HostDevice& device)
{
    const std::string entry = entryOf(device);
    // Exactly four characters with a digit 5 to 8, so "com10" and "com4" are not aliases.
    return entry.size() == 4 && entry.starts_with("com") && entry[3] >= '5' && entry[3] <= '8';
}

std::string aliasHint(const HostDevice& device)
{
    // Needs isSerialAlias to hold, since index 3 is read. The digit is shifted by character
    // arithmetic: '7' - 5 is '2' and '7' - 4 is '3', so com7 names /dev/ttyS2 and COM3.
    const char alias = entryOf(device)[3];
    const std::string node = "/dev/ttyS" + std::string(1, char(alias - 5));
    return "There is no serial port " + node + " on this machine (COM" + std::string(1, char(alias - 4))
        + " in this program). This program reaches only the machine's first four serial ports, /dev/ttyS0 to "
          "/dev/ttyS3; for a printer on a USB adapter or another device, use px9tester9x.";
}

// How to point the name at the device the printer hangs on from the window,
// and which devices of its kind the machine has.
std::string connectHint(const HostDevice& device, const std::string& lead)
{
    // The name is upper-cased for the window's wording ("com2" becomes "COM2"). The lead opens the
    // sentence, for example "Plug the printer in, or connect COM2 to …". The list of present
    // devices comes from a fresh DeviceDiscovery of the same kind.
    std::string name = entryOf(device);
    for (char& c : name)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return lead + "connect " + name + " to the device the printer is attached to: right-click the port list in "
        "the window and choose \"Connect " + name + " to\". " + presentDevicesText(device.kind, DeviceDiscovery());
}

// Names the group that really owns the device, and suggests joining it only
// where that group may write to it.
std::string permissionHint(const HostDevice& device)
{
    struct stat info {};
    // A failing stat is reported as a folder on the path that cannot be searched.
    if (::stat(device.hostPath.c_str(), &info) != 0)
        return "A folder on the way to " + device.hostPath + " may not be searched by you.";
    const group* owners = ::getgrgid(info.st_gid);
    // A group is suggested only when the group-write bit is set and the gid resolves to a name.
    // Otherwise the text names the owner, and uid 0 reads as "root".
    if ((info.st_mode & S_IWGRP) && owners) {
        const std::string name = owners->gr_name;
        return "The device belongs to the group \"" + name + "\", which may write to it. Your user must be a "
               "member of it: sudo usermod -aG " + name + " $USER, then log out and in again.";
    }
    const std::string who = info.st_uid == 0 ? "root" : "its owner, " + userName(info.st_uid) + ",";
    return "Only " + who + " may write to it; a udev rule or the device's owner must grant access.";
}

bool isInUse(DeviceStep step, int error)
{
    // EBUSY means "in use" at any step. EWOULDBLOCK and EAGAIN count as in use only at the Lock
    // step; at other steps they fall through to the general text.
    return error == EBUSY || ((step == DeviceStep::Lock) && (error == EWOULDBLOCK || error == EAGAIN));
}

std::string secondsText(std::chrono::milliseconds limit)
{
    char text[32];
    // %g drops trailing zeros: 5000 ms gives "5", 1500 ms gives "1.5".
    std::snprintf(text, sizeof text, "%g", std::chrono::duration<double>(limit).count());
    return text;
}

std::string stallText(std::chrono::milliseconds stallLimit)
{
    return "The printer accepted no data for " + secondsText(stallLimit)
        + " seconds. Check that it is switched on, has paper, that the cable is in, and that the "
          "handshake setting matches the printer.";
}

std::string goneHint(DeviceStep step, const HostDevice& device)
{
    // Opening a serial node with no UART behind it fails with EIO.
    if (step == DeviceStep::Open && device.kind == PortKind::Serial) {
        // A missing alias gets the alias text; any other serial node points to a USB adapter
        // through connectHint.
        if (isSerialAlias(device))
            return aliasHint(device);
        return "There is no serial hardware behind " + device.hostPath + ". If the printer hangs on a USB serial "
            + connectHint(device, "adapter or elsewhere, ");
    }
    return "The device is gone or nothing is attached to it: check that it is plugged in and switched on.";
}

std::string networkHint(int error)
{
    // Any other errno gives an empty hint, so no hint line is added.
    switch (error) {
    case ECONNREFUSED:
        return "Nothing takes print jobs at that address and port: check that the printer is switched on and "
               "that the port is right (9100 on most receipt printers).";
    case EHOSTUNREACH:
    case ENETUNREACH:
        return "The network cannot reach that address: check the address, the cable and the network settings.";
    default:
        return {};
    }
}

std::string hintFor(DeviceStep step, const HostDevice& device, int error)
{
    // At the Connect step only network hints apply, so a refused connection is never explained as
    // a device or permission problem.
    if (step == DeviceStep::Connect)
        return networkHint(error);
    switch (error) {
    case EACCES:
    case EPERM:
        return permissionHint(device);
    case ENOENT:
        return isSerialAlias(device) ? aliasHint(device) : connectHint(device, "Plug the printer in, or ");
    case ENOTTY:
        return "This is not a serial port; link the name to a serial device.";
    case ENOSPC:
        // Only on a parallel port is ENOSPC read as out of paper; elsewhere the empty string adds
        // no hint line.
        return device.kind == PortKind::Parallel ? "The printer is out of paper: load paper and try again." : "";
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

// "XDG_RUNTIME_DIR names /run/user/1000, which" or "The folder /tmp/x".
std::string baseName(const FolderProblem& problem)
{
    return problem.baseVariable.empty() ? "the folder " + problem.path
                                        : problem.baseVariable + " names " + problem.path + ", which";
}

std::string baseRemedy(const FolderProblem& problem)
{
    // Empty without a variable; otherwise, for example, ", or set XDG_RUNTIME_DIR to a folder of
    // yours".
    return problem.baseVariable.empty() ? "" : ", or set " + problem.baseVariable + " to a folder of yours";
}

// Why the folder cannot be used, then what to do about it.
std::string folderText(const FolderProblem& problem, const std::string& folder)
{
    // The two base kinds say the folder "cannot be made". The link, owner and mode kinds say it is
    // "not trusted" and add that nothing in it is used. Paths in the suggested shell commands are
    // quoted so a path with spaces stays one argument.
    const std::string untrusted = "The device-name folder " + folder + " is not trusted: ";
    const std::string unused = " Nothing in it is used and no port is opened.";
    const std::string remade = "; the program then makes the folder afresh.";
    switch (problem.kind) {
    case FolderProblem::Kind::BaseParentMissing:
        return "The device-name folder " + folder + " cannot be made: " + baseName(problem) + " has no parent "
            "folder " + std::filesystem::path(problem.path).parent_path().string() + ". Create that folder"
            + baseRemedy(problem) + ".";
    case FolderProblem::Kind::BaseNotAFolder:
        return "The device-name folder " + folder + " cannot be made: " + baseName(problem)
            + " is a file, not a folder. Move the file out of the way" + baseRemedy(problem) + ".";
    case FolderProblem::Kind::ForeignLink:
        return untrusted + "it is reached through the symbolic link " + problem.path + ", which belongs to "
            + userName(problem.owner) + "." + unused + " Remove that link as its owner or as root (rm "
            + quoted(problem.path) + ")" + remade;
    case FolderProblem::Kind::NotAFolder:
        return "The device-name folder " + folder + " cannot be used: " + problem.path
            + " is not a folder. Move it out of the way (mv " + quoted(problem.path) + " "
            + quoted(problem.path + ".old") + ")" + remade;
    case FolderProblem::Kind::NotOwned:
        return untrusted + problem.path + " belongs to " + userName(problem.owner) + ", not to you." + unused
            + " Remove it as its owner or as root (rm -r " + quoted(problem.path) + ")" + remade;
    case FolderProblem::Kind::WritableByOthers: {
        char mode[8];
        // Four octal digits, for example mode 0777 gives "0777", which fits the 8-byte buffer with
        // its terminator.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(problem.mode));
        return untrusted + "group or others may write into " + problem.path + " (mode " + mode + ")." + unused
            + " Make it writable by you alone: chmod go-w " + quoted(problem.path);
    }
    case FolderProblem::Kind::Inaccessible:
        return "The device-name folder " + folder + " cannot be used: " + problem.path + ": "
            + std::strerror(problem.error) + ". It must be yours, readable and writable by you: chmod 700 "
            + quoted(problem.path);
    }
    return {};
}

} // namespace

std::string describeDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                                  std::chrono::milliseconds stallLimit)
{
    // The order matters. "In use" is checked first. A stall at Connect comes before the general
    // stall, so a network timeout gets the "did not answer" text rather than advice about cable
    // and handshake.
    if (isInUse(step, error))
        return failedStep(step, device)
            + "The port is in use by another program. Close the other program (a terminal, a "
              "modem manager or a print spooler) and try again.";
    if (error == kStalledError && step == DeviceStep::Connect)
        return failedStep(step, device) + "The printer did not answer within " + secondsText(stallLimit)
            + " seconds: check the address, that the printer is switched on and that it is on the network.";
    if (error == kStalledError)
        return failedStep(step, device) + stallText(stallLimit);
    const std::string hint = hintFor(step, device, error);
    // The hint goes on its own line only when hintFor found one.
    return failedStep(step, device) + std::strerror(error) + "." + (hint.empty() ? "" : "\n" + hint);
}

void throwDeviceFailure(DeviceStep step, const HostDevice& device, int error,
                        std::chrono::milliseconds stallLimit)
{
    throw Failure(describeDeviceFailure(step, device, error, stallLimit));
}

std::string folderProblemText(const HostDevice& device)
{
    // Expects device.folderProblem to be set; it is dereferenced without a check.
    return folderText(*device.folderProblem, device.folder);
}

std::string describeFolderProblem(const HostDevice& device)
{
    return failedStep(DeviceStep::Open, device) + folderProblemText(device);
}

void throwFolderProblem(const HostDevice& device)
{
    throw Failure(describeFolderProblem(device));
}

void throwDeviceProblem(DeviceStep step, const HostDevice& device, const std::string& reason,
                        const std::string& hint)
{
    // The caller's own reason stands where strerror would, in the same shape: headline, reason
    // with a full stop, and an optional hint line.
    throw Failure(failedStep(step, device) + reason + "." + (hint.empty() ? "" : "\n" + hint));
}
