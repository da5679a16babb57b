// OperatorLanguage: the language of the texts the operator reads besides the
// window's captions: failure texts and their hints, the port tooltips and
// the port menu. They are written in English; a locale the window model
// counts as Simplified Chinese (readsSimplifiedChinese) shows them in
// Simplified Chinese, from the translation built into the program, and so
// do Qt's own texts (an edit field's menu, a dialog's buttons), from Qt's
// translation that Debian ships in qt6-translations-l10n. The captions, list
// entries and printed texts are Chinese in every locale and are never
// translated.
//
// While an OperatorLanguage lives, Qt's translate() and the ports' hook
// (Translation.h) both use its translation; it ends by restoring English.
#pragma once

#include <QLocale>
#include <QTranslator>

class OperatorLanguage {
public:
    explicit OperatorLanguage(const QLocale& locale = QLocale::system());
    ~OperatorLanguage();
    OperatorLanguage(const OperatorLanguage&) = delete;
    OperatorLanguage& operator=(const OperatorLanguage&) = delete;

    // Whether the texts are translated (false: English).
    bool translated() const { return translated_; }

private:
    QTranslator translator_;
    QTranslator qtTranslator_;  // Qt's own texts
    bool translated_ = false;
};
