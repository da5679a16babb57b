// The load configuration of each Windows program: DependentLoadFlags
// LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800), so that the DLLs the loader brings in
// for the program, and those they bring in by name, come from System32 only
// and never from the program's folder (a Downloads folder anyone may drop a
// DLL into). MinGW's winnt.h calls the field Reserved1. Debian's GNU ld does
// not point the PE's load configuration directory at this table; the build's
// post-link step does (cmake/pe-load-config.sh).
#include <windows.h>

// Constant-initialised, so that it is in the file as it is: the loader reads
// it before any of the program's code runs.
extern "C" {
extern const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used;
constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = {
    sizeof(IMAGE_LOAD_CONFIG_DIRECTORY64),  // Size
    0, 0, 0, 0, 0, 0,                       // time stamp, version, global flags, critical section time-out
    0, 0, 0, 0, 0, 0, 0,                    // heap and memory thresholds, lock prefixes, affinity, heap flags
    0,                                      // CSDVersion
    LOAD_LIBRARY_SEARCH_SYSTEM32,           // DependentLoadFlags
    0, 0, 0, 0,                             // edit list, security cookie, SEH table and count
};
}
