// ViewContract: what both views of the window (Qt and Win32) show the same
// way, decided here once so that neither view decides it: which controls
// carry the port tooltips, which control has the focus first, what screen
// readers are told about each control, which label names which list, when
// the operator gets the Chinese texts, and what the failure rule does on
// screen. The views only show what these say.
#pragma once

#include "Deliverable.h"
#include "WindowLayout.h"

#include <string>
#include <string_view>

// The controls whose tooltips say where a port name leads (the two port
// lists and their option buttons).
bool carriesPortToolTip(std::string_view controlName);

// The control that has the focus when the window first shows: the line to
// print, the one most operators change.
inline constexpr std::string_view kFirstFocus = "Prin";

// What screen readers and UI automation are told about a control, in the
// operator's language: a name (the meaning of its Chinese caption, or what a
// list without one holds) and what the control is for. Empty texts for a
// control the window does not have. The captions on screen stay as designed.
struct AccessibleText {
    std::string name;
    std::string description;
};
AccessibleText accessibleTextOf(const Placement& placement);

// The label that names a list on screen ("" for a list without one), so
// that assistive tools tie the two together.
std::string_view labelOf(std::string_view listName);

// Whether the operator gets the Simplified Chinese texts, from a locale
// name as either platform spells it ("zh_CN.UTF-8", "zh-CN", "zh-Hans-SG").
// Every Chinese locale written in simplified characters does: China,
// Singapore, Malaysia, "zh" alone and any "Hans" script. Traditional ones
// (Taiwan, Hong Kong, Macao, any "Hant" script) and other languages get
// English, the texts' own language, since the translation is simplified.
bool readsSimplifiedChinese(std::string_view localeName);

// The failure rule on screen: the text on the standard error stream, one
// error box with the program's name as its title, then the program ends
// with the status given.
struct FailureReport {
    std::string errorLine;  // with its line break
    std::string boxTitle;
    std::string boxText;
    int exitStatus = 1;
};
FailureReport failureReportOf(const Deliverable& deliverable, const std::string& message);
// The report, with its line already on the standard error stream and
// flushed, so that the line is on record while the box waits for the
// operator; the view then shows the box and ends with the status.
FailureReport reportFailure(const Deliverable& deliverable, const std::string& message);
