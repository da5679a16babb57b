// px9_xvfb: the tests' private X server for scripts. Prints the display
// (":N") on stdout once a client can connect, then keeps the server until it
// is sent SIGTERM, SIGINT or SIGHUP; the server also goes when this program
// is killed outright.
//
//   exec {out}< <(exec px9_xvfb); read -r display <&"$out"
#include "VirtualDisplay.h"

#include <csignal>
#include <cstdio>
#include <exception>

int main()
{
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    try {
        VirtualDisplay display;
        std::printf("%s\n", display.name().c_str());
        std::fflush(stdout);
        int signal = 0;
        sigwait(&stop, &signal);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "px9_xvfb: %s\n", failure.what());
        return 1;
    }
    return 0;
}
