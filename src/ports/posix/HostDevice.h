// HostDevice: a printer port as the program names it ("com1", "lpt2:") and
// the Linux path that name reaches. Failure texts show both.
#pragma once

#include "PortNames.h"

#include <optional>
#include <string>
#include <sys/types.h>

// Why the device-name folder cannot be used. While there is one, no name is
// looked up in the folder and no device is opened, not even a default one:
// the operator's own links would be ignored or someone else's followed.
struct FolderProblem {
    enum class Kind {
        BaseParentMissing, // the folder it lives in (path) cannot be made: no parent
        BaseNotAFolder,    // that folder (path) is a file
        ForeignLink,       // path is a symbolic link that owner planted
        NotAFolder,        // path is neither a folder nor a link to one
        NotOwned,          // path belongs to owner
        WritableByOthers,  // group or others may write into path (mode)
        Inaccessible,      // path could not be created or read (error)
    };
    Kind kind;
    std::string path;
    uid_t owner = 0;
    mode_t mode = 0;
    int error = 0;
    std::string baseVariable;  // the environment variable that named the base folder, if any
};

struct HostDevice {
    std::string name;      // the device name as opened, e.g. "com5" or "lpt1:"
    std::string hostPath;  // what the name reaches on this host, e.g. "/dev/ttyS0"
    PortKind kind = PortKind::Serial;
    std::string folder;    // the device-name folder, for the hint on a missing link
    std::optional<FolderProblem> folderProblem;
};
