#include "DeviceNode.h"

#include "Translation.h"

#include <cstring>
#include <sys/stat.h>

std::string notADeviceReason(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        //: A path and the system's reason, such as "No such file or directory".
        return withArgs(translate("DeviceNode", "%1: %2."), {path, std::strerror(errno)});
    if (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))
        return {};
    return withArgs(translate("DeviceNode", "%1 is not a device a printer can be reached through. Choose a "
                                            "character device, such as /dev/rfcomm0 or /dev/ttyAMA0, or a FIFO."),
                    {path});
}
