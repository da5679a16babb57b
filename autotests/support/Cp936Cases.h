// Cp936Cases: known answers of the printer's text encoding, code page 936,
// shared by the Linux build's test (glibc's converter) and the Windows
// build's (WideCharToMultiByte), so that both programs send the same bytes.
#pragma once

#include <string>
#include <vector>

namespace px9test {

struct EncodingCase {
    std::string name;
    std::string text;   // UTF-8, as the window holds it
    std::string bytes;  // what the printer must receive
};

inline const std::vector<EncodingCase>& cp936Cases()
{
    static const std::vector<EncodingCase> cases{
        {"Ascii", "Welcome for you to use our products", "Welcome for you to use our products"},
        {"ControlBytesPass", std::string("a\n\x1b\0b", 5), std::string("a\n\x1b\0b", 5)},
        {"DrawerConfirmation", "钱箱打开成功，欢迎使用Kestrova打印系列",
         "\xC7\xAE\xCF\xE4\xB4\xF2\xBF\xAA\xB3\xC9\xB9\xA6\xA3\xAC\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3"
         "Kestrova\xB4\xF2\xD3\xA1\xCF\xB5\xC1\xD0"},
        {"PrintLine", "欢迎使用Kestrova有限公司打印机",
         "\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Kestrova\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE\xB4\xF2\xD3\xA1\xBB\xFA"},
        {"EuroSign", "€", "\x80"},
        {"MissingCharacterBecomesQuestionMark", "a😀b", "a?b"},
        {"EachMissingCharacterOnce", "ሀሁ", "??"},
        {"TagCharactersAreMissingToo", "x\U000E0020y\U000E007F", "x?y?"},
        {"LoneSurrogateBytes", "x\xED\xA0\x80y", "x???y"},
        {"CutSequenceAtEnd", "ok\xE6\xAC", "ok??"},
        {"Empty", "", ""},
    };
    return cases;
}

} // namespace px9test
