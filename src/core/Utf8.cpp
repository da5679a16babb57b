/*
 * Decodes the first UTF-8 character from its lead byte, then checks its continuation bytes and the
 * second-byte ranges that rule out overlong forms, surrogates and code points above U+10FFFF;
 * isAscii is a plain byte scan.
 */
#include "Utf8.h"

#include <algorithm>

Utf8Character leadingCharacter(std::string_view text)
{
    if (text.empty())
        return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // Leads 0x80-0xC1 and above 0xF4 get length 0, so they are rejected before any continuation
    // byte is read.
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
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // For "€" (E2 82 AC): E2 & 0x0F is 2, then (2 << 6) | 0x02 is 0x82, then (0x82 << 6) | 0x2C is
    // 0x20AC.
    char32_t codePoint = lead & kLeadBits[length];
    for (std::size_t i = 1; i < length; ++i)
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    return {codePoint, length};
}

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}
