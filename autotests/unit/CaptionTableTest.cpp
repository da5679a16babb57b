// The README and the manual pages give an English reader the meaning of
// every caption of both windows: each caption the layouts show is in their
// caption tables (the contact labels by their prefix, before the number).
#include "Deliverable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string sourceFile(const std::string& path)
{
    std::ifstream in(std::string(PX9_SOURCE_DIR) + "/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> captionsOfBothWindows()
{
    std::set<std::string> captions;
    for (const Deliverable& deliverable : {px9tester9xDeliverable(), px9testerDeliverable()}) {
        captions.insert(deliverable.layout.caption);
        for (const Placement& placement : deliverable.layout.controls) {
            const std::string& caption = placement.caption;
            const std::size_t colon = caption.find(':');
            if (!caption.empty())
                captions.insert(colon == std::string::npos ? caption : caption.substr(0, colon + 1));
        }
    }
    return captions;
}

TEST(CaptionTable, TheDocumentsGiveTheMeaningOfEveryCaption)
{
    const std::set<std::string> captions = captionsOfBothWindows();
    ASSERT_GT(captions.size(), 15u);
    for (const char* document : {"README.md", "packaging/man/program.1.scd.in"}) {
        const std::string text = sourceFile(document);
        ASSERT_FALSE(text.empty()) << document;
        for (const std::string& caption : captions)
            EXPECT_NE(text.find(caption), std::string::npos) << document << " lacks " << caption;
    }
}

} // namespace
