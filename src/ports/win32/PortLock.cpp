#include "PortLock.h"

#include "WideText.h"

#include <cwctype>

namespace {

// Kernel object names end well before MAX_PATH; a longer key (a printer
// share's long path) keeps its start and a hash of the whole.
constexpr std::size_t kLongestKey = 180;

std::wstring hashed(const std::wstring& key)
{
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const wchar_t c : key) {
        hash ^= std::uint64_t(c);
        hash *= 1099511628211ull;
    }
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return key.substr(0, kLongestKey - 17) + L"#" + text;
}

} // namespace

std::wstring portLockName(const std::string& key)
{
    // A backslash separates namespaces in an object's name; device names
    // compare without regard to case.
    std::wstring name = toWide(key);
    for (wchar_t& c : name)
        c = c == L'\\' ? L'/' : wchar_t(std::towupper(c));
    if (name.size() > kLongestKey)
        name = hashed(name);
    return L"Local\\Kestrova.PX9.Port." + name;
}

std::optional<PortLock> PortLock::take(const std::string& key)
{
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, portLockName(key).c_str());
    if (!mutex)
        return std::nullopt;
    // A lock whose holder ended without letting go is free again.
    const DWORD waited = WaitForSingleObject(mutex, 0);
    if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED)
        return PortLock(mutex);
    const DWORD error = waited == WAIT_FAILED ? GetLastError() : ERROR_SHARING_VIOLATION;
    CloseHandle(mutex);
    SetLastError(error);
    return std::nullopt;
}

PortLock::~PortLock()
{
    if (!mutex_)
        return;
    ReleaseMutex(mutex_);
    CloseHandle(mutex_);
}
