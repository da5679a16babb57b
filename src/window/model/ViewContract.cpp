/*
 * Answers the window's shared view questions from fixed tables and string rules, with no state
 * kept between calls. A control's accessible name and description come from a table keyed by
 * designer name. A contact label's value is cut from its caption. A locale name is split into
 * lower-case subtags to decide on Simplified Chinese. A failure message is formatted into a
 * report, and reportFailure writes and flushes its error line before returning it.
 */
#include "ViewContract.h"

#include "Translation.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// One table row: the designer name it matches, and the untranslated name and description literals,
// which live for the whole program, so the pointers stay valid.
struct AccessibleEntry {
    std::string_view control;
    const char* name;  // %1: what follows the caption's colon (the contact labels)
    const char* description;
};

// Context "AccessibleTexts": the texts' translations are kept under it.
constexpr AccessibleEntry kAccessibleEntries[] = {
    {"Image1", QT_TRANSLATE_NOOP("AccessibleTexts", "Banner"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The maker's banner picture.")},
    {"Frame1", QT_TRANSLATE_NOOP("AccessibleTexts", "Printer port type"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "How the printer is attached: a serial or a parallel port.")},
    {"Option1", QT_TRANSLATE_NOOP("AccessibleTexts", "Serial port"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The tests use the serial port named in the list beside it.")},
    {"Option2", QT_TRANSLATE_NOOP("AccessibleTexts", "Parallel port"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The tests use the parallel port named in the list beside it.")},
    {"Port", QT_TRANSLATE_NOOP("AccessibleTexts", "Serial port name"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "COM1 to COM4. The tooltip says where the name leads; the context menu "
                                          "connects it to a device.")},
    {"LPort", QT_TRANSLATE_NOOP("AccessibleTexts", "Parallel port name"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "LPT1 or LPT2. The tooltip says where the name leads; the context menu "
                                          "connects it to a device.")},
    {"Speed", QT_TRANSLATE_NOOP("AccessibleTexts", "Serial speed"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Bits per second of the serial port in the print test.")},
    {"Frame2", QT_TRANSLATE_NOOP("AccessibleTexts", "Test print content"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The line the print test prints.")},
    {"Prin", QT_TRANSLATE_NOOP("AccessibleTexts", "Text to print"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The line the print test prints: choose one or type your own.")},
    {"Frame4", QT_TRANSLATE_NOOP("AccessibleTexts", "Multi-line continuous print control"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "How many times the print test prints the line.")},
    {"Label4", QT_TRANSLATE_NOOP("AccessibleTexts", "Number of prints"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Caption of the list beside it.")},
    {"Turn", QT_TRANSLATE_NOOP("AccessibleTexts", "Number of prints"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "How many times the print test prints the line.")},
    {"Command3", QT_TRANSLATE_NOOP("AccessibleTexts", "Print test"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Prints the line the chosen number of times, then feeds the paper.")},
    {"Frame3", QT_TRANSLATE_NOOP("AccessibleTexts", "Cash drawer test"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Opens the cash drawer through the printer.")},
    {"Command1", QT_TRANSLATE_NOOP("AccessibleTexts", "Open cash drawer"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Makes the printer open its cash drawer and print a confirmation line.")},
    {"Han", QT_TRANSLATE_NOOP("AccessibleTexts", "Handshake protocol"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "How the printer may hold back data on the serial port.")},
    {"Hand2", QT_TRANSLATE_NOOP("AccessibleTexts", "No handshake"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Data is sent without waiting for the printer.")},
    {"Hand", QT_TRANSLATE_NOOP("AccessibleTexts", "RTS/CTS hardware handshake"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The printer holds back data through the CTS line.")},
    {"Label1", QT_TRANSLATE_NOOP("AccessibleTexts", "Telephone: %1"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The maker's telephone number.")},
    {"Label2", QT_TRANSLATE_NOOP("AccessibleTexts", "Fax: %1"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The maker's fax number.")},
    {"Label3", QT_TRANSLATE_NOOP("AccessibleTexts", "Web address: %1"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "The maker's web address.")},
    {"Command5", QT_TRANSLATE_NOOP("AccessibleTexts", "Exit"),
     QT_TRANSLATE_NOOP("AccessibleTexts", "Ends the program.")},
};

// What follows the first colon of a caption, without the blanks around it.
std::string afterColon(const std::string& caption)
{
    // Example: "Tel: 1 " gives "1", and "a:b:c" gives "b:c" because only the first colon counts; a
    // caption with no colon gives an empty value.
    const std::size_t colon = caption.find(':');
    if (colon == std::string::npos)
        return {};
    std::string value = caption.substr(colon + 1);
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    // Only spaces and tabs are trimmed, first from the front and then from the back through
    // reverse iterators and base(); other white space stays.
    value.erase(value.begin(), std::find_if_not(value.begin(), value.end(), blank));
    value.erase(std::find_if_not(value.rbegin(), value.rend(), blank).base(), value.end());
    return value;
}

// The subtags of a locale name, lower case, without its encoding or modifier.
std::vector<std::string> subtagsOf(std::string_view localeName)
{
    // Cuts at the first '.' or '@', so "zh_CN.UTF-8" becomes "zh_CN"; with neither present
    // find_first_of returns npos and substr keeps the whole name.
    localeName = localeName.substr(0, localeName.find_first_of(".@"));
    // Starting with one empty subtag means an empty name yields {""}, so front() in the caller
    // always has an element; each '_' or '-' opens a new subtag, so "zh-Hans-SG" gives {"zh",
    // "hans", "sg"}.
    std::vector<std::string> subtags(1);
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    for (char c : localeName) {
        if (c == '_' || c == '-')
            subtags.emplace_back();
        else
            subtags.back() += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return subtags;
}

} // namespace

bool carriesPortToolTip(std::string_view controlName)
{
    // The comparison is exact and case-sensitive; no other name matches.
    return controlName == "Option1" || controlName == "Option2" || controlName == "Port" || controlName == "LPort";
}

AccessibleText accessibleTextOf(const Placement& placement)
{
    // Linear scan of the table: the first entry whose control equals the placement's name wins,
    // and a name not in the table falls through to empty texts.
    for (const AccessibleEntry& entry : kAccessibleEntries) {
        if (entry.control != placement.name)
            continue;
        // The contact labels carry a value after their caption's colon.
        return {withArgs(translate("AccessibleTexts", entry.name), {afterColon(placement.caption)}),
                translate("AccessibleTexts", entry.description)};
    }
    return {};
}

std::string_view labelOf(std::string_view listName)
{
    // Only Turn has a naming label, Label4; every other name gets an empty view.
    return listName == "Turn" ? "Label4" : "";
}

bool readsSimplifiedChinese(std::string_view localeName)
{
    const std::vector<std::string> subtags = subtagsOf(localeName);
    // A language other than zh, or an empty name, ends here with false.
    if (subtags.front() != "zh")
        return false;
    // Subtags are checked from left to right and the first deciding one wins: "zh_TW" gives false,
    // "zh-Hans-TW" gives true because hans comes first, and "zh-Hant-CN" gives false.
    for (std::size_t i = 1; i < subtags.size(); ++i) {
        const std::string& subtag = subtags[i];
        if (subtag == "hans")
            return true;
        if (subtag == "hant" || subtag == "tw" || subtag == "hk" || subtag == "mo")
            return false;
    }
    // No deciding subtag, as in "zh", "zh_CN" or "zh_SG", means simplified.
    return true;
}

FailureReport failureReportOf(const Deliverable& deliverable, const std::string& message)
{
    // For a deliverable named px9tester and the message "x", the error line is "px9tester: x\n",
    // the box title "px9tester", the box text "x" and the status 1.
    return {deliverable.name + ": " + message + "\n", deliverable.name, message, 1};
}

FailureReport reportFailure(const Deliverable& deliverable, const std::string& message)
{
    FailureReport report = failureReportOf(deliverable, message);
    // fputs adds no newline of its own, so the line ends with the one built in; the flush puts it
    // out before the caller shows a box that waits.
    std::fputs(report.errorLine.c_str(), stderr);
    std::fflush(stderr);
    return report;
}
