/*
 * Checks that a display can be reached before the toolkit starts, and keeps the toolkit's start-up
 * messages out of sight until then. expectDisplay stores the program name and exits at once when
 * no display variable is set. Otherwise it installs holdMessage, which buffers every message and
 * turns a fatal one into the single exit line. displayReached puts the earlier handler back and
 * replays the buffer through it in arrival order.
 */
#include "DisplayCheck.h"

#include "Translation.h"

#include <QLocale>
#include <QString>
#include <QTranslator>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

std::string& programName()
{
    static std::string name;
    return name;
}

std::vector<HeldMessage>& held()
{
    static std::vector<HeldMessage> messages;
    return messages;
}

QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    // An unset variable reads as empty, so a variable set to empty counts as unset.
    return value ? value : "";
}

// The line is written before the application, and with it the operator's
// language, exists: the translation is looked up here directly.
std::string operatorText(const char* sourceText)
{
    QTranslator translator;
    // Only a Chinese system locale with a loadable translation gets translated text; anything else
    // falls back to the English source.
    if (QLocale::system().language() == QLocale::Chinese
        && translator.load(QStringLiteral(":/i18n/px9tester_zh_CN.qm"))) {
        const QString text = translator.translate("DisplayCheck", sourceText);
        if (!text.isEmpty())
            return text.toStdString();
    }
    return sourceText;
}

// "DISPLAY=:5, QT_QPA_PLATFORM=xcb": what the program was given to find the desktop.
std::string displaySettings()
{
    std::string settings;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const std::string value = variable(name);
        if (!value.empty())
            settings += (settings.empty() ? "" : ", ") + std::string(name) + "=" + value;
    }
    // With only DISPLAY=:5 set this yields "DISPLAY=:5"; a second set variable is appended after
    // ", ".
    return settings.empty()
        ? operatorText(QT_TRANSLATE_NOOP("DisplayCheck", "neither DISPLAY nor WAYLAND_DISPLAY is set"))
        : settings;
}

[[noreturn]] void noDisplay()
{
    const std::string line =
        withArgs(operatorText(QT_TRANSLATE_NOOP("DisplayCheck", "%1 needs a graphical desktop and cannot reach one "
                                                                "(%2). Start it from a desktop session.")),
                 {programName(), displaySettings()});
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // _Exit skips atexit handlers and static destructors and may not flush open streams, so the
    // flush above is what gets the line out.
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The toolkit's end when it has no display to open.
    if (type == QtFatalMsg)
        noDisplay();
    // Messages wait in memory until displayReached; if it is never called, they are never shown.
    held().push_back({type, context.category ? context.category : "", text});
}

} // namespace

void expectDisplay(const std::string& name)
{
    programName() = name;
    if (variable("QT_QPA_PLATFORM").empty() && variable("DISPLAY").empty() && variable("WAYLAND_DISPLAY").empty())
        noDisplay();
    previousHandler() = qInstallMessageHandler(holdMessage);
}

void displayReached()
{
    qInstallMessageHandler(previousHandler());
    for (const HeldMessage& message : held())
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.c_str()),
                          message.text);
    held().clear();
}
