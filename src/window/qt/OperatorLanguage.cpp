#include "OperatorLanguage.h"

#include "Translation.h"

#include <QCoreApplication>

OperatorLanguage::OperatorLanguage(const QLocale& locale)
{
    // Simplified Chinese is the one translation, for every Chinese locale.
    if (locale.language() != QLocale::Chinese || !translator_.load(QStringLiteral(":/i18n/px9tester_zh_CN.qm")))
        return;
    QCoreApplication::installTranslator(&translator_);
    setTranslator([](const char* context, const char* sourceText) {
        return QCoreApplication::translate(context, sourceText).toStdString();
    });
    translated_ = true;
}

OperatorLanguage::~OperatorLanguage()
{
    if (!translated_)
        return;
    setTranslator({});
    QCoreApplication::removeTranslator(&translator_);
}
