#include "OperatorLanguage.h"

#include "Translation.h"
#include "ViewContract.h"

#include <QCoreApplication>
#include <QLibraryInfo>

OperatorLanguage::OperatorLanguage(const QLocale& locale)
{
    // The one translation is Simplified Chinese; the model says who reads it.
    const QString name = QLocale::languageToCode(locale.language()) + QLatin1Char('-')
        + QLocale::scriptToCode(locale.script()) + QLatin1Char('-') + QLocale::territoryToCode(locale.territory());
    if (!readsSimplifiedChinese(name.toStdString()) || !translator_.load(QStringLiteral(":/i18n/px9tester_zh_CN.qm")))
        return;
    QCoreApplication::installTranslator(&translator_);
    // Without Qt's translation (a machine without the package) its own few
    // texts stay English; everything else is still translated.
    if (qtTranslator_.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator_);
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
    QCoreApplication::removeTranslator(&qtTranslator_);
    QCoreApplication::removeTranslator(&translator_);
}
