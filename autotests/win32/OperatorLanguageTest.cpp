// The operator's language on Windows: Simplified Chinese from the
// translations the Linux build uses when the user interface is Chinese
// (PRC), English otherwise, and English again once the language ends.
#include "OperatorLanguage.h"
#include "Translation.h"
#include "TranslationTable.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kContext = "DeviceError";
constexpr const char* kOpen = "Could not open %1 (%2): ";

TEST(OperatorLanguage, ChinesePrcGetsTheTranslation)
{
    for (const LANGID chinese : {win32::kChinesePrc, LANGID(0x1004) /* Chinese, Singapore */}) {
        {
            const win32::OperatorLanguage language(chinese);
            EXPECT_TRUE(language.translated()) << chinese;
            EXPECT_EQ(translate(kContext, kOpen), "无法打开 %1（%2）：");
        }
        EXPECT_EQ(translate(kContext, kOpen), kOpen);
    }
}

TEST(OperatorLanguage, OtherLanguagesStayEnglish)
{
    for (const LANGID language : {LANGID(0x0409), LANGID(0x0404) /* Chinese, Taiwan */,
                                  LANGID(0x0C04) /* Chinese, Hong Kong */, LANGID(0x0407)}) {
        const win32::OperatorLanguage operatorLanguage(language);
        EXPECT_FALSE(operatorLanguage.translated()) << language;
        EXPECT_EQ(translate(kContext, kOpen), kOpen) << language;
    }
}

// The table is the .ts file's: texts with quotes, apostrophes and
// semicolons come through whole.
TEST(TranslationTable, CarriesTheTranslationsFile)
{
    bool quoted = false;
    for (const TranslationRow& row : translationTable()) {
        EXPECT_NE(std::string(row.translation), "") << row.sourceText;
        quoted = quoted || std::string(row.sourceText).find("machine's first four serial ports, /dev/ttyS0 to") != std::string::npos;
    }
    EXPECT_TRUE(quoted);
    EXPECT_GT(translationTable().size(), 50u);
}

} // namespace
