// What both views take from the window model rather than decide
// themselves: who reads the Chinese texts, what screen readers are told,
// and what the failure rule shows.
#include "Deliverable.h"
#include "Translation.h"
#include "ViewContract.h"

#include <gtest/gtest.h>

namespace {

// Accepts zh alone, or with CN, SG or Hans, in any letter case and with either separator; encoding
// and modifier are ignored. Hant wins over region, as zh-Hant-CN shows, and zhx is a different
// language.
TEST(ViewContract, SimplifiedChineseLocalesInEitherPlatformsSpelling)
{
    struct Row {
        const char* locale;
        bool chinese;
    };
    for (const Row row : {Row{"zh_CN.UTF-8", true}, Row{"zh-CN", true}, Row{"zh_SG", true}, Row{"zh", true},
                          Row{"zh-Hans-HK", true}, Row{"ZH_cn.gb18030@stroke", true}, Row{"zh_TW.UTF-8", false},
                          Row{"zh-HK", false}, Row{"zh-MO", false}, Row{"zh-Hant", false}, Row{"zh-Hant-CN", false},
                          Row{"en_US.UTF-8", false}, Row{"C", false}, Row{"", false}, Row{"zhx_CN", false}})
        EXPECT_EQ(readsSimplifiedChinese(row.locale), row.chinese) << row.locale;
}

TEST(ViewContract, EveryControlIsNamedAndDescribedInTheOperatorsLanguage)
{
    const Deliverable deliverable = px9tester9xDeliverable();
    for (const bool chinese : {false, true}) {
        if (chinese)
            setTranslator([](const char*, const char* text) { return std::string("译:") + text; });
        for (const Placement& placement : deliverable.layout.controls) {
            const AccessibleText text = accessibleTextOf(placement);
            EXPECT_FALSE(text.name.empty()) << placement.name;
            EXPECT_FALSE(text.description.empty()) << placement.name;
            EXPECT_EQ(text.name.rfind("译:", 0) == 0, chinese) << placement.name;
        }
        // Clears the translator so that later tests see untranslated texts.
        setTranslator({});
    }
    // A contact label's name carries the value after its caption's colon.
    const Placement phone{"Label1", ControlKind::Label, "Form1", 0, 0, 0, 0, "联系电话: +86 1 "};
    // The caption's Chinese key is replaced by an English name, and the trailing space of the
    // value is dropped.
    EXPECT_EQ(accessibleTextOf(phone).name, "Telephone: +86 1");
    Placement unknown;
    unknown.name = "NoSuchControl";
    // A control that is not in the table gets an empty name.
    EXPECT_TRUE(accessibleTextOf(unknown).name.empty());
}

TEST(ViewContract, TooltipsFocusLabelsAndFailureRule)
{
    // Only the port-type options and the two port lists carry a port tooltip.
    for (const char* name : {"Option1", "Option2", "Port", "LPort"})
        EXPECT_TRUE(carriesPortToolTip(name)) << name;
    for (const char* name : {"Speed", "Prin", "Turn", "Command1"})
        EXPECT_FALSE(carriesPortToolTip(name)) << name;
    const Deliverable deliverable = px9testerDeliverable();
    EXPECT_EQ(deliverable.layout.at(std::string(kFirstFocus)).kind, ControlKind::List);
    EXPECT_EQ(deliverable.layout.at(std::string(labelOf("Turn"))).kind, ControlKind::Label);
    // Prin has no label; an empty string stands for none.
    EXPECT_EQ(labelOf("Prin"), "");

    const FailureReport report = failureReportOf(deliverable, "Could not open COM9.");
    // The error line is prefixed with the program's name and ends with a newline, while the box
    // text is the bare message.
    EXPECT_EQ(report.errorLine, deliverable.name + ": Could not open COM9.\n");
    EXPECT_EQ(report.boxTitle, deliverable.name);
    EXPECT_EQ(report.boxText, "Could not open COM9.");
    EXPECT_EQ(report.exitStatus, 1);
}

} // namespace
