// AccessibleAnnotations: the name and description screen readers and UI
// automation report for each control of the Win32 window, the window
// model's texts (ViewContract.h) in the operator's language, given to
// Windows by dynamic annotation (IAccPropServices): the standard controls
// keep their own accessibility and only these two properties are ours. A
// list's name is its label's meaning, so a list and its label read alike.
#pragma once

#include "WindowLayout.h"

#include <string>
#include <vector>
#include <windows.h>

struct IAccPropServices;

namespace win32 {

// Where the annotations go: Windows' annotation service, or a test's record.
class Annotator {
public:
    virtual ~Annotator() = default;
    virtual void setName(HWND window, const std::wstring& name) = 0;
    virtual void setDescription(HWND window, const std::wstring& description) = 0;
};

struct AnnotatedControl {
    const Placement* placement;
    HWND window;
    HWND edit;  // a list's edit field, which gets the list's texts; nullptr for none
};

// Annotates every control with its texts in the operator's language now.
void annotateControls(Annotator& annotator, const std::vector<AnnotatedControl>& controls);

// Windows' own service (oleacc's CAccPropServices). Without it (an old or
// stripped-down system) the controls keep the names Windows gives them and
// nothing fails. Its annotations are removed when it ends.
class AccPropAnnotator : public Annotator {
public:
    AccPropAnnotator();
    ~AccPropAnnotator() override;
    AccPropAnnotator(const AccPropAnnotator&) = delete;
    AccPropAnnotator& operator=(const AccPropAnnotator&) = delete;

    bool available() const { return services_ != nullptr; }
    void setName(HWND window, const std::wstring& name) override;
    void setDescription(HWND window, const std::wstring& description) override;

private:
    IAccPropServices* services_ = nullptr;
    std::vector<HWND> annotated_;
    bool comStarted_ = false;
};

} // namespace win32
