// WideText: conversions between the UTF-8 the program's texts are kept in
// and the UTF-16 of the Windows "W" calls. A sequence that is not valid in
// its encoding becomes U+FFFD, so a text is never cut short.
#pragma once

#include <string>
#include <string_view>

std::wstring toWide(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);
