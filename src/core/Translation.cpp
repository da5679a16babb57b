/*
 * Keeps one process-wide translator in a function-local static and sends every translate call
 * through it; withArgs then fills numbered places in one left-to-right pass.
 */
#include "Translation.h"

#include <utility>
#include <vector>

namespace {

Translator& installed()
{
    static Translator translator;
    return translator;
}

} // namespace

void setTranslator(Translator translator)
{
    installed() = std::move(translator);
}

std::string translate(const char* context, const char* sourceText)
{
    const Translator& translator = installed();
    return translator ? translator(context, sourceText) : std::string(sourceText);
}

std::string withArgs(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    const std::vector<std::string_view> value(values);
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char c = pattern[at];
        // Only %1 to %9 count: "%1 of %2%" with values {"3", "5"} gives "3 of 5%", the trailing %
        // staying as written.
        if (c == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') {
            const std::size_t index = std::size_t(pattern[at + 1] - '1');
            if (index < value.size()) {
                text += value[index];
                ++at;
                continue;
            }
        }
        text += c;
    }
    return text;
}
