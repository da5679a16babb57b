// TranslationTable: the Simplified Chinese translations of the operator's
// texts, generated at build time from translations/px9tester_zh_CN.ts (the
// file the Qt build uses) by cmake/TranslationTable.cmake.
#pragma once

#include <vector>

struct TranslationRow {
    const char* context;      // "DeviceError"
    const char* sourceText;   // the English text as written in the sources
    const char* translation;  // UTF-8
};

const std::vector<TranslationRow>& translationTable();
