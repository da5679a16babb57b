// The repeat-count text to a count or a failure.
#include "FailureOf.h"
#include "RepeatCount.h"
#include "TestRows.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using px9test::PrintTo;

// One row of the conversion table: the text as typed, and either the count it must give or, when
// count is empty, the error it must fail with; error defaults to NotANumber, so only the
// out-of-range rows need to set it.
struct CountCase {
    std::string name;
    std::string text;
    std::optional<int> count;  // none: NotANumber or OutOfRange below
    RepeatCountError error = RepeatCountError::NotANumber;
};

class RepeatCountConversion : public testing::TestWithParam<CountCase> {};

// Each row checks only the part of the result it names: a row with a count never looks at the
// error field, and a failing row requires an empty count as well as the matching error.
TEST_P(RepeatCountConversion, Converts)
{
    const CountCase& c = GetParam();
    const RepeatCountResult result = convertRepeatCount(c.text);
    if (c.count) {
        // ASSERT rather than EXPECT, so the dereference of result.count on the next line never
        // runs on an empty optional.
        ASSERT_TRUE(result.count.has_value());
        EXPECT_EQ(*result.count, *c.count);
    } else {
        EXPECT_FALSE(result.count.has_value());
        EXPECT_EQ(result.error, c.error);
    }
}

// A short name so the out-of-range rows fit the table.
constexpr auto kRange = RepeatCountError::OutOfRange;

// Blanks and tabs around the number are dropped, but not those inside it or after a sign. Halves
// round to even (2.5 → 2, 3.5 → 4, -2.5 → -2, -32768.5 → -32768), while any excess over a half
// rounds up, even one too small for a double to tell apart from 2.5. The range is checked after
// rounding, so 32766.5 passes as 32766 but 32767.5 fails. Full-width digits, signs, point and
// blank count like ASCII ones; other digit scripts, exponents, grouping and hex do not.
INSTANTIATE_TEST_SUITE_P(
    Texts, RepeatCountConversion,
    testing::Values(
        CountCase{"Plain", "1", 1}, CountCase{"Twenty", "20", 20},
        CountCase{"BlanksAround", " 7 ", 7}, CountCase{"TabsAround", "\t7\t", 7},
        CountCase{"Zero", "0", 0}, CountCase{"Negative", "-3", -3}, CountCase{"PlusSign", "+4", 4},
        CountCase{"HalfToEvenDown", "2.5", 2}, CountCase{"HalfToEvenUp", "3.5", 4},
        CountCase{"NegativeHalf", "-2.5", -2}, CountCase{"AboveHalf", "2.51", 3},
        CountCase{"LongHalf", "2.50000000000000000001", 3}, CountCase{"BelowHalf", "2.4999", 2},
        CountCase{"NoWholePart", ".5", 0}, CountCase{"NoFraction", "5.", 5},
        CountCase{"LeadingZeros", "000000000012", 12}, CountCase{"NegativeZero", "-0.4", 0},
        CountCase{"Largest", "32767", 32767}, CountCase{"Smallest", "-32768", -32768},
        CountCase{"LargestByRounding", "32766.5", 32766}, CountCase{"SmallestByRounding", "-32768.5", -32768},
        CountCase{"Empty", "", std::nullopt}, CountCase{"OnlyBlanks", "   ", std::nullopt},
        CountCase{"Letters", "abc", std::nullopt}, CountCase{"TrailingLetters", "3x", std::nullopt},
        CountCase{"OnlySign", "-", std::nullopt}, CountCase{"OnlyPoint", ".", std::nullopt},
        CountCase{"BlankInside", "1 0", std::nullopt}, CountCase{"BlankAfterSign", "- 1", std::nullopt},
        CountCase{"Exponent", "1e3", std::nullopt}, CountCase{"Grouping", "1,000", std::nullopt},
        CountCase{"Hexadecimal", "0x10", std::nullopt}, CountCase{"TwoPoints", "1.2.3", std::nullopt},
        CountCase{"FullWidthDigit", "３", 3}, CountCase{"FullWidthTwenty", "２０", 20},
        CountCase{"FullWidthSignsPointBlanks", "\u3000－２．５\u3000", -2}, CountCase{"FullWidthPlus", "＋７", 7},
        CountCase{"FullWidthMixedWithAscii", "1０", 10}, CountCase{"FullWidthOutOfRange", "４００００", std::nullopt, kRange},
        CountCase{"FullWidthComma", "１，０００", std::nullopt}, CountCase{"FullWidthLetter", "３ｘ", std::nullopt},
        CountCase{"CutFullWidthDigit", "\xEF\xBC", std::nullopt}, CountCase{"OtherDigits", "٣", std::nullopt},
        CountCase{"JustAboveRange", "32768", std::nullopt, kRange},
        CountCase{"AboveRangeByRounding", "32767.5", std::nullopt, kRange},
        CountCase{"BelowRange", "-32769", std::nullopt, kRange},
        CountCase{"Huge", "99999999999999999999", std::nullopt, kRange}),
    px9test::rowName);

TEST(RepeatCountFailure, NamesTheTextAndWhatToType)
{
    // parseRepeatCount, unlike convertRepeatCount, throws a Failure, and caughtFailure hands it
    // back so its kind and text can be checked.
    const Failure notANumber = caughtFailure([] { parseRepeatCount("abc"); });
    EXPECT_EQ(notANumber.kind(), FailureKind::NotANumber);
    EXPECT_THAT(notANumber.what(), testing::HasSubstr("\"abc\""));  // the operator's text, quoted
    const Failure outOfRange = caughtFailure([] { parseRepeatCount("40000"); });
    EXPECT_EQ(outOfRange.kind(), FailureKind::OutOfRange);
    EXPECT_THAT(outOfRange.what(), testing::HasSubstr("\"40000\""));
    // Above the range the message points to a smaller number; the loop below checks that the
    // opposite holds below the range.
    EXPECT_THAT(outOfRange.what(), testing::HasSubstr("a smaller number"));
    // Below the range, the way out is a larger number, not a smaller one.
    for (const char* low : {"-32769", "-40000", "-9999999999"}) {
        const Failure tooSmall = caughtFailure([&] { parseRepeatCount(low); });
        EXPECT_EQ(tooSmall.kind(), FailureKind::OutOfRange) << low;
        EXPECT_THAT(tooSmall.what(), testing::HasSubstr("is too small")) << low;
        EXPECT_THAT(tooSmall.what(), testing::HasSubstr("a larger number")) << low;
    }
    // A valid text gives the count itself rather than throwing.
    EXPECT_EQ(parseRepeatCount(" 7 "), 7);
    // What the operator typed or pasted is quoted shortened, on one line.
    const std::string huge = failureOf([] { parseRepeatCount(std::string(32000, '9')); });
    // Of the 32,000 nines only the first 40 are quoted, followed by "...", which keeps the whole
    // message under 300 characters.
    EXPECT_THAT(huge, testing::HasSubstr("\"" + std::string(40, '9') + "...\" is out of range"));
    EXPECT_LT(huge.size(), 300u);
    // A line break in the text is quoted as a blank, so the message stays on one line.
    EXPECT_THAT(failureOf([] { parseRepeatCount("1\n2"); }), testing::HasSubstr("\"1 2\" is not a number"));
}

} // namespace
