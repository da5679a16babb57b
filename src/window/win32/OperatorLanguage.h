// OperatorLanguage (Win32): the language of the texts the operator reads
// besides the window's captions: failure texts and their hints, and the
// port tooltips. They are written in English; when the user's language for
// Windows' own texts is one the window model counts as Simplified Chinese
// (readsSimplifiedChinese: PRC, Singapore), they are shown in Simplified Chinese
// from the translation built into the program (TranslationTable.h). The
// captions, list entries and printed texts are Chinese in every language.
//
// While an OperatorLanguage lives, translate() (Translation.h) uses it; it
// ends by restoring English.
#pragma once

#include <windows.h>

namespace win32 {

// The language Windows shows its own texts in for this user (0x0804:
// Chinese, PRC).
inline constexpr LANGID kChinesePrc = 0x0804;

class OperatorLanguage {
public:
    explicit OperatorLanguage(LANGID userInterfaceLanguage = GetUserDefaultUILanguage());
    ~OperatorLanguage();
    OperatorLanguage(const OperatorLanguage&) = delete;
    OperatorLanguage& operator=(const OperatorLanguage&) = delete;

    bool translated() const { return translated_; }

private:
    bool translated_ = false;
};

} // namespace win32
