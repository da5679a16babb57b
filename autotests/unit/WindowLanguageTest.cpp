// The window in the operator's language beyond its Chinese captions: every
// control tells screen readers and UI automation its name and purpose in
// that language, and under a Chinese locale Qt's own texts (an edit field's
// menu, a dialog's buttons) are Chinese too.
#include "Deliverable.h"
#include "OperatorLanguage.h"
#include "TestRows.h"
#include "TesterWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <memory>

namespace {

using px9test::PrintTo;

// Checks only the CJK Unified Ideographs block, U+4E00 to U+9FFF.
bool hasChinese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

bool hasLatinWord(const QString& text)
{
    // Three Latin letters in a row count as a word, so one- or two-letter fragments do not. The
    // expression is compiled once and shared by all calls.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
    return text.contains(word);
}

struct LanguageRow {
    std::string name;
    QLocale locale;
    bool chinese;
    Deliverable deliverable;
};

class AccessibleTextsTest : public testing::TestWithParam<LanguageRow> {};

TEST_P(AccessibleTextsTest, EveryControlHasANameAndDescriptionInTheOperatorsLanguage)
{
    // Created before the window, so the window builds its texts under this locale.
    const OperatorLanguage language(GetParam().locale);
    WindowModel model;
    TesterWindow window(model, GetParam().deliverable);
    for (const Placement& placement : GetParam().deliverable.layout.controls) {
        const QWidget* control = window.control(placement.name);
        ASSERT_NE(control, nullptr) << placement.name;
        // Both texts must be present; under Chinese each must contain an ideograph, and otherwise
        // it must contain a Latin word and no ideograph.
        for (const QString& text : {control->accessibleName(), control->accessibleDescription()}) {
            EXPECT_FALSE(text.isEmpty()) << placement.name;
            if (GetParam().chinese)
                EXPECT_TRUE(hasChinese(text)) << placement.name << ": " << text.toStdString();
            else
                EXPECT_TRUE(hasLatinWord(text) && !hasChinese(text)) << placement.name << ": " << text.toStdString();
        }
    }
    // The contact labels' names carry their values.
    const std::string phone = GetParam().deliverable.layout.at("Label1").caption;
    // The value after the caption's first colon must end the accessible name.
    EXPECT_TRUE(window.control("Label1")->accessibleName().endsWith(
        QString::fromStdString(phone.substr(phone.find(':') + 1))));
}

// Covers both builds under Chinese, plus an English locale and the C locale, both of which must
// stay non-Chinese.
INSTANTIATE_TEST_SUITE_P(
    Languages, AccessibleTextsTest,
    testing::Values(LanguageRow{"px9tester9x_zh_CN", QLocale(QLocale::Chinese, QLocale::China), true,
                                px9tester9xDeliverable()},
                    LanguageRow{"px9tester_zh_CN", QLocale(QLocale::Chinese, QLocale::China), true,
                                px9testerDeliverable()},
                    LanguageRow{"px9tester9x_en_US", QLocale(QLocale::English, QLocale::UnitedStates), false,
                                px9tester9xDeliverable()},
                    LanguageRow{"px9tester_C", QLocale::c(), false, px9testerDeliverable()}),
    px9test::rowName);

// What the operator meets of Qt itself: the edit fields' menu and the OK and
// Cancel of the network printer's dialog.
TEST(QtOwnTexts, AreChineseUnderAChineseLocale)
{
    const OperatorLanguage language(QLocale(QLocale::Chinese, QLocale::China));
    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList entries;
    // Separators are skipped, and any text after a tab, the shortcut column, is cut off before
    // checking.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
    ASSERT_FALSE(entries.isEmpty());
    for (const QString& entry : entries)
        EXPECT_TRUE(hasChinese(entry) && !hasLatinWord(entry)) << entry.toStdString();

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(hasChinese(buttons.button(QDialogButtonBox::Ok)->text()));
    EXPECT_TRUE(hasChinese(buttons.button(QDialogButtonBox::Cancel)->text()));
}

TEST(QtOwnTexts, StayEnglishUnderAnotherLocale)
{
    const OperatorLanguage language(QLocale(QLocale::English, QLocale::UnitedStates));
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // The '&' is removed because the English button text may carry a shortcut mark.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Cancel"));
}

} // namespace
