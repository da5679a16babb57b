// px9_query_dos_devices.exe NAME...: prints "NAME=target" for each MS-DOS
// device name, with the first target it stands for (QueryDosDeviceA), or
// "NAME=" when it stands for nothing. The Windows end-to-end tests run it
// beside px9tester.exe to see the aliases that program defines.
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

int main(int argc, char* argv[])
{
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in "\n" alone
    for (int i = 1; i < argc; ++i) {
        char target[1024];
        const bool found = QueryDosDeviceA(argv[i], target, sizeof target) != 0;
        std::printf("%s=%s\n", argv[i], found ? target : "");
    }
    return 0;
}
