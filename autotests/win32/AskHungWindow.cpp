// Asks Windows every 250 ms, for the given number of seconds, whether the
// tester's window is hung (IsHungAppWindow), as Windows itself does before
// it greys a window out as "Not Responding" (autotests/wine).
//
//   px9_ask_hung_window.exe SECONDS
//
// Exit status: 0 when the window was never hung, 1 when it was (each time
// is printed), 2 when there is no tester window.
#include <cstdio>
#include <cstdlib>
#include <windows.h>

int main(int argc, char* argv[])
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 8;
    HWND window = FindWindowW(L"Px9TesterWindow", nullptr);
    if (!window) {
        std::puts("no tester window");
        return 2;
    }
    int hung = 0;
    for (int asked = 0; asked < seconds * 4; ++asked) {
        if (IsHungAppWindow(window)) {
            std::printf("hung at %d ms\n", asked * 250);
            ++hung;
        }
        Sleep(250);
    }
    std::printf("asked %d times, hung %d times\n", seconds * 4, hung);
    return hung == 0 ? 0 : 1;
}
