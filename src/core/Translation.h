// Translation: operator-facing texts are written in English where they are
// made and looked up in the operator's language through a function the
// program installs; until it does, every text stays as written. Texts are
// whole sentences with numbered places (%1, %2, ...) for the parts known only
// at run time, so that a translation can put them where its language wants.
//
// Qt's lupdate collects the texts from the calls themselves:
//
//   withArgs(translate("DeviceError", "Could not open %1 (%2): "), {name, path})
//
// The context and text must be string literals at the call; a text chosen
// from a table is marked with QT_TRANSLATE_NOOP where it is written and
// passed to translate() where it is used.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

using Translator = std::function<std::string(const char* context, const char* sourceText)>;

// Installs the function that translates; an empty one restores the English texts.
void setTranslator(Translator translator);

std::string translate(const char* context, const char* sourceText);

// Fills %1 ... %9 in with values[0] ... values[8] in one pass, so that a %
// inside a value is never taken for a place. A place with no value stays.
std::string withArgs(std::string_view pattern, std::initializer_list<std::string_view> values);
