// Types characters into whatever window has the keyboard focus, as an input
// method hands them over (SendInput with KEYEVENTF_UNICODE), for the
// end-to-end tests under Wine (autotests/wine): X's key map cannot give
// Wine characters that no key carries, such as full-width digits.
//
//   px9_type_characters.exe FF13 [FF10 ...]   (UTF-16 code units, hexadecimal)
#include <windows.h>

#include <cstdlib>
#include <vector>

int main(int argc, char* argv[])
{
    std::vector<INPUT> inputs;
    for (int i = 1; i < argc; ++i) {
        const auto unit = WORD(std::strtoul(argv[i], nullptr, 16));
        for (const DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    const UINT sent = SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 0 : 1;
}
