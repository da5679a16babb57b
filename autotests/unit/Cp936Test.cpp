// Known answers for the printer's text encoding.
#include "Cp936.h"
#include "Cp936Cases.h"
#include "TestRows.h"

#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;

using px9test::EncodingCase;

class Encoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(Encoding, KnownAnswer)
{
    EXPECT_EQ(encodeCp936(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Encoding, testing::ValuesIn(px9test::cp936Cases()), px9test::rowName);

TEST(Encoding, LongTextConvertsWhole)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "打印机";
    EXPECT_EQ(encodeCp936(text).size(), 5000u * 6);
}

} // namespace
