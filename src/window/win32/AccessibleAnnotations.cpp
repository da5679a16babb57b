/*
 * Gives each laid-out control's window, and its edit child when there is one, the accessible name
 * and description from the layout, through an annotator. AccPropAnnotator does this with oleacc's
 * annotation service. It remembers which windows were given a name, so that its destructor can
 * clear their properties before releasing the service and COM.
 */
#include "AccessibleAnnotations.h"

#include "ViewContract.h"
#include "WideText.h"

#include <algorithm>
#include <initguid.h>
#include <oleacc.h>

namespace win32 {
namespace {

// oleacc's annotation service, CAccPropServices.
constexpr CLSID kAccPropServices = {0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};

} // namespace

void annotateControls(Annotator& annotator, const std::vector<AnnotatedControl>& controls)
{
    for (const AnnotatedControl& control : controls) {
        const AccessibleText text = accessibleTextOf(*control.placement);
        // A control without a name is skipped entirely, so its description is not set either.
        if (text.name.empty())
            continue;
        for (HWND window : {control.window, control.edit}) {
            if (!window)
                continue;
            annotator.setName(window, toWide(text.name));
            annotator.setDescription(window, toWide(text.description));
        }
    }
}

AccPropAnnotator::AccPropAnnotator()
{
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE (COM already started on this thread) also succeeds and is balanced; a failure, such
    // as a different apartment mode, is not.
    comStarted_ = SUCCEEDED(started);
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(kAccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &services)))
        services_ = static_cast<IAccPropServices*>(services);
}

AccPropAnnotator::~AccPropAnnotator()
{
    if (services_) {
        const MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION};
        for (HWND window : annotated_)
            if (IsWindow(window))
                services_->ClearHwndProps(window, DWORD(OBJID_CLIENT), CHILDID_SELF, properties, 2);
        services_->Release();
    }
    if (comStarted_)
        CoUninitialize();
}

void AccPropAnnotator::setName(HWND window, const std::wstring& name)
{
    // Without the service every call does nothing, and the controls stay unannotated.
    if (!services_)
        return;
    services_->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_NAME, name.c_str());
    if (std::find(annotated_.begin(), annotated_.end(), window) == annotated_.end())
        annotated_.push_back(window);
}

void AccPropAnnotator::setDescription(HWND window, const std::wstring& description)
{
    if (!services_)
        return;
    services_->SetHwndPropStr(window, DWORD(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_DESCRIPTION, description.c_str());
}

} // namespace win32
