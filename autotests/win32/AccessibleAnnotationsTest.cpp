// The Win32 window's accessible texts: every control, and a list's edit
// field with it, is annotated with the window model's name and description
// in the operator's language. (Wine's annotation service does not hand the
// texts back, so the calls are read from a recording annotator.)
#include "AccessibleAnnotations.h"
#include "Deliverable.h"
#include "OperatorLanguage.h"
#include "ViewContract.h"
#include "WideText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

struct RecordingAnnotator : win32::Annotator {
    std::map<HWND, std::wstring> names, descriptions;
    void setName(HWND window, const std::wstring& name) override { names[window] = name; }
    void setDescription(HWND window, const std::wstring& description) override { descriptions[window] = description; }
};

HWND fakeWindow(std::size_t number)
{
    return reinterpret_cast<HWND>(number);
}

bool hasChinese(const std::wstring& text)
{
    for (const wchar_t c : text)
        if (c >= 0x4E00 && c <= 0x9FFF)
            return true;
    return false;
}

TEST(AccessibleAnnotations, EveryControlAndListEditGetsTheModelsTextsInTheOperatorsLanguage)
{
    const Deliverable deliverable = px9tester9xDeliverable();
    for (const LANGID language : {LANGID(0x0409), win32::kChinesePrc}) {
        const win32::OperatorLanguage operatorLanguage(language);
        std::vector<win32::AnnotatedControl> controls;
        for (std::size_t i = 0; i < deliverable.layout.controls.size(); ++i) {
            const Placement& placement = deliverable.layout.controls[i];
            controls.push_back({&placement, fakeWindow(2 * i + 2),
                                placement.kind == ControlKind::List ? fakeWindow(2 * i + 3) : nullptr});
        }
        RecordingAnnotator annotator;
        win32::annotateControls(annotator, controls);
        int lists = 0;
        for (const win32::AnnotatedControl& control : controls) {
            const AccessibleText expected = accessibleTextOf(*control.placement);
            for (HWND window : {control.window, control.edit}) {
                if (!window)
                    continue;
                const std::wstring& name = annotator.names[window];
                EXPECT_EQ(toUtf8(name), expected.name) << control.placement->name;
                EXPECT_EQ(toUtf8(annotator.descriptions[window]), expected.description) << control.placement->name;
                EXPECT_EQ(hasChinese(name), language == win32::kChinesePrc) << control.placement->name;
            }
            lists += control.edit != nullptr;
        }
        EXPECT_EQ(lists, 5);  // Port, LPort, Speed, Prin, Turn
        // The list of prints reads as its label does.
        const auto named = [&](std::string_view controlName) {
            for (const win32::AnnotatedControl& control : controls)
                if (control.placement->name == controlName)
                    return annotator.names[control.window];
            return std::wstring();
        };
        EXPECT_EQ(named("Turn"), named(labelOf("Turn")));
    }
}

} // namespace
