// px9_query_dos_devices.exe NAME...: prints "NAME=target" for each MS-DOS
// device name, with the first target it stands for (QueryDosDeviceW, in
// UTF-8), or "NAME=" when it stands for nothing. The Windows end-to-end
// tests run it beside px9tester.exe to see the aliases that program defines.
//
// px9_query_dos_devices.exe --define NAME TARGET: defines NAME as the raw
// kernel path TARGET (DefineDosDeviceW), as "net use" does for a shared
// printer; exit status 1 when that fails.
#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

int wmain(int argc, wchar_t* argv[])
{
    _setmode(_fileno(stdout), _O_BINARY);  // lines end in "\n" alone
    if (argc == 4 && std::wcscmp(argv[1], L"--define") == 0)
        return DefineDosDeviceW(DDD_RAW_TARGET_PATH, argv[2], argv[3]) ? 0 : 1;
    for (int i = 1; i < argc; ++i) {
        wchar_t target[4096];
        const bool found = QueryDosDeviceW(argv[i], target, 4096) != 0;
        const std::wstring line = std::wstring(argv[i]) + L"=" + (found ? target : L"") + L"\n";
        char utf8[16384];
        const int length = WideCharToMultiByte(CP_UTF8, 0, line.data(), int(line.size()), utf8, sizeof utf8, nullptr,
                                               nullptr);
        std::fwrite(utf8, 1, std::size_t(length), stdout);
    }
    return 0;
}
