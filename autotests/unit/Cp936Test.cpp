// Known answers for the printer's text encoding, the same on every
// platform (the Windows build runs this test under Wine too).
#include "Cp936.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;

// One known-answer row: name labels the test, text is the UTF-8 input and bytes is the exact
// output expected from encodeCp936.
struct EncodingCase {
    std::string name;
    std::string text;
    std::string bytes;
};

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, KnownAnswer)
{
    EXPECT_EQ(encodeCp936(GetParam().text), GetParam().bytes);
}

// The rows pass ASCII and control bytes through unchanged, including a zero byte, and also cover
// malformed input. Each unmappable character gives one '?', while a lone surrogate gives one '?'
// per byte (three) and a cut sequence gives two.
INSTANTIATE_TEST_SUITE_P(
    Texts, Encoding,
    testing::Values(
        EncodingCase{"Ascii", "Welcome for you to use our products", "Welcome for you to use our products"},
        EncodingCase{"ControlBytesPass", std::string("a\n\x1b\0b", 5), std::string("a\n\x1b\0b", 5)},
        EncodingCase{"DrawerConfirmation", "钱箱打开成功，欢迎使用Kestrova打印系列",
                     "\xC7\xAE\xCF\xE4\xB4\xF2\xBF\xAA\xB3\xC9\xB9\xA6\xA3\xAC\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3"
                     "Kestrova\xB4\xF2\xD3\xA1\xCF\xB5\xC1\xD0"},
        EncodingCase{"PrintLine", "欢迎使用Kestrova有限公司打印机",
                     "\xBB\xB6\xD3\xAD\xCA\xB9\xD3\xC3Kestrova\xD3\xD0\xCF\xDE\xB9\xAB\xCB\xBE\xB4\xF2\xD3\xA1\xBB\xFA"},
        EncodingCase{"EuroSign", "€", "\x80"},
        EncodingCase{"MissingCharacterBecomesQuestionMark", "a😀b", "a?b"},
        EncodingCase{"EachMissingCharacterOnce", "ሀሁ", "??"},
        EncodingCase{"TagCharactersAreMissingToo", "x\U000E0020y\U000E007F", "x?y?"},
        EncodingCase{"LoneSurrogateBytes", "x\xED\xA0\x80y", "x???y"},
        EncodingCase{"CutSequenceAtEnd", "ok\xE6\xAC", "ok??"},
        EncodingCase{"Empty", "", ""}),
    px9test::rowName);

// Text is appended after what the writer has collected.
TEST(Encoding, AppendsAfterEarlierBytes)
{
    // out starts with two bytes already collected; appendCp936 must keep them and add the encoded
    // text after them.
    std::string out = "\x1B\x70";
    appendCp936(out, "打印");
    EXPECT_EQ(out, "\x1B\x70\xB4\xF2\xD3\xA1");
}

TEST(Encoding, LongTextConvertsWhole)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "打印机";
    // Each of the three characters encodes to two bytes, so 5000 repetitions give 5000 × 6 = 30000
    // bytes; checking the size shows nothing was cut short.
    EXPECT_EQ(encodeCp936(text).size(), 5000u * 6);
}

} // namespace
