// Utf8: the UTF-8 the program keeps its texts in, read one character at a
// time, with the same idea of what is well formed on every platform.
//
//   leadingCharacter("€x")   {U+20AC, 3}: the character at the front and its length in bytes
//   leadingCharacter("\xE6") {0, 0}: not well formed (cut short, overlong, a
//                            surrogate, beyond U+10FFFF, a stray byte)
//   isAscii(text)            every byte below 0x80
#pragma once

#include <cstddef>
#include <string_view>

struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0;  // 0: the front of the text is not a well-formed character
};

Utf8Character leadingCharacter(std::string_view text);
bool isAscii(std::string_view text);
