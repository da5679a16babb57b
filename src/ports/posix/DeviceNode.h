// DeviceNode: whether a path the operator picked can stand for a printer
// port: a character device (a serial port, a printer) or a FIFO, also
// through symbolic links. Anything else (a file, a folder, a block device, a
// socket) is refused with the reason.
#pragma once

#include <string>

// Empty when path is a character device or a FIFO; otherwise why it cannot
// be a port, in the operator's language.
std::string notADeviceReason(const std::string& path);
