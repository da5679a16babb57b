// Code page 936 through Windows' own converter. The text is decoded from
// UTF-8 here first, so that what the converter never sees is decided the
// same way as in the Linux build: a byte that does not start a well-formed
// sequence, a character beyond the Basic Multilingual Plane (the code page
// has none) and a Unicode tag character each become one "?".
#include "Cp936.h"

#include <algorithm>
#include <stdexcept>
#include <windows.h>

namespace {

constexpr UINT kCodePage936 = 936;

// The code point of the well-formed UTF-8 sequence at the front of text and
// its length, or a length of 0.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Decoded decodeFront(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || length > text.size())
        return {};
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return {};
    const unsigned char second = length > 1 ? byte(1) : 0;
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)   // overlong, surrogate
        || (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) // overlong, > U+10FFFF
        return {};
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = lead & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    return {codePoint, length};
}

// The text as UTF-16 for the converter, with "?" already in place of what
// the code page cannot have.
std::wstring convertible(std::string_view utf8)
{
    std::wstring wide;
    wide.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded decoded = decodeFront(utf8);
        if (decoded.length == 0 || decoded.codePoint > 0xFFFF)
            wide.push_back(L'?');
        else
            wide.push_back(wchar_t(decoded.codePoint));
        utf8.remove_prefix(decoded.length == 0 ? 1 : decoded.length);
    }
    return wide;
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string encodeCp936(std::string_view utf8)
{
    std::string out;
    appendCp936(out, utf8);
    return out;
}

void appendCp936(std::string& out, std::string_view utf8)
{
    if (isAscii(utf8)) {
        out.append(utf8);
        return;
    }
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
