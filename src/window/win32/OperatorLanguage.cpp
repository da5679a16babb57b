/*
 * While an OperatorLanguage lives, installs a translator over the built-in table if the user's
 * Windows language reads Simplified Chinese, and removes it when the object ends.
 */
#include "OperatorLanguage.h"

#include "Translation.h"
#include "TranslationTable.h"
#include "ViewContract.h"
#include "WideText.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace win32 {

OperatorLanguage::OperatorLanguage(LANGID userInterfaceLanguage)
{
    // The model says which languages read the (Simplified Chinese) translation.
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    // A LANGID Windows cannot name, or any other language, leaves English in place and translated_
    // false.
    if (LCIDToLocaleName(MAKELCID(userInterfaceLanguage, SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0) == 0
        || !readsSimplifiedChinese(toUtf8(name)))
        return;
    using Key = std::pair<std::string, std::string>;
    auto translations = std::make_shared<std::map<Key, std::string>>();
    for (const TranslationRow& row : translationTable())
        translations->emplace(Key{row.context, row.sourceText}, row.translation);
    setTranslator([translations](const char* context, const char* sourceText) {
        const auto found = translations->find(Key{context, sourceText});
        return found == translations->end() ? std::string(sourceText) : found->second;
    });
    translated_ = true;
}

OperatorLanguage::~OperatorLanguage()
{
    // Only an instance that installed a translator clears it.
    if (translated_)
        setTranslator({});
}

} // namespace win32
