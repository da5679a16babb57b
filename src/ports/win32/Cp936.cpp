// Code page 936 through Windows' own converter. The text is decoded from
// UTF-8 here first, so that what the converter never sees is decided the
// same way as in the Linux build: a byte that does not start a well-formed
// sequence, a character beyond the Basic Multilingual Plane (the code page
// has none) and a Unicode tag character each become one "?".
#include "Cp936.h"

#include "Utf8.h"

#include <stdexcept>
#include <windows.h>

namespace {

constexpr UINT kCodePage936 = 936;

// The text as UTF-16 for the converter, with "?" already in place of what
// the code page cannot have.
std::wstring convertible(std::string_view utf8)
{
    std::wstring wide;
    wide.reserve(utf8.size());
    while (!utf8.empty()) {
        const Utf8Character character = leadingCharacter(utf8);
        if (character.length == 0 || character.codePoint > 0xFFFF)
            wide.push_back(L'?');
        else
            wide.push_back(wchar_t(character.codePoint));
        utf8.remove_prefix(character.length == 0 ? 1 : character.length);
    }
    return wide;
}

} // namespace

void appendConvertedCp936(std::string& out, std::string_view utf8)
{
    const std::wstring wide = convertible(utf8);
    // No best fit: a character the code page lacks is "?", never a look-alike.
    const DWORD flags = WC_NO_BEST_FIT_CHARS;
    const int length = WideCharToMultiByte(kCodePage936, flags, wide.data(), int(wide.size()), nullptr, 0, "?", nullptr);
    if (length == 0)
        throw std::runtime_error("code page 936 is not available on this system");
    const std::size_t start = out.size();
    out.resize(start + std::size_t(length));
    WideCharToMultiByte(kCodePage936, flags, wide.data(), int(wide.size()), out.data() + start, length, "?", nullptr);
}
