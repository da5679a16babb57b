// HeldPorts: the ttys the program holds in exclusive mode at this moment, so
// that a terminating signal hands them back before the program ends. Without
// this, SIGTERM, SIGINT or SIGHUP in the middle of a print would leave the
// tty in exclusive mode with nothing holding it, and the next run would find
// the port "in use".
//
//   holdPort(fd, restore)   fd is held; restore: settings to put back, or null
//   releasePort(fd)         fd has been handed back the normal way
//   releasePortsOnTerminatingSignals()
//                           at start-up: on SIGTERM, SIGINT or SIGHUP, restore
//                           each held port's settings, clear its exclusive mode,
//                           unlock it, then end by that signal
#pragma once

#include <termios.h>

void holdPort(int fd, const termios* restore);
void releasePort(int fd);
void releasePortsOnTerminatingSignals();
