// Code page 936 through Windows' converter gives the same bytes as the Linux
// build's for every case of the shared table.
#include "Cp936.h"
#include "Cp936Cases.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using px9test::EncodingCase;

class WindowsEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(WindowsEncoding, SameBytesAsLinux)
{
    EXPECT_EQ(encodeCp936(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowsEncoding, testing::ValuesIn(px9test::cp936Cases()), px9test::rowName);

// Text is appended after what the writer has collected.
TEST(WindowsEncoding, AppendsAfterEarlierBytes)
{
    std::string out = "\x1B\x70";
    appendCp936(out, "打印");
    EXPECT_EQ(out, "\x1B\x70\xB4\xF2\xD3\xA1");
}

} // namespace
