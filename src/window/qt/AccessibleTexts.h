// AccessibleTexts: what screen readers and UI automation are told about each
// control of the window, in the operator's language: a name (the meaning of
// the control's Chinese caption, or what a list without one holds) and a
// description of what the control is for. The captions on screen stay as
// designed.
#pragma once

#include "WindowLayout.h"

#include <QString>

struct AccessibleText {
    QString name;
    QString description;
};

// Empty texts for a control the window does not have.
AccessibleText accessibleTextOf(const Placement& placement);
