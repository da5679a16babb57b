/*
 * Backs DosNameSpace with the kernel's DOS device calls, converting names and targets between
 * UTF-8 and UTF-16 at each call. systemDosNameSpace hands out one shared instance.
 */
#include "DosNameSpace.h"

#include "WideText.h"

#include <windows.h>

namespace {

// A list longer than this is not a list of device names.
constexpr std::size_t kLongestList = std::size_t(1) << 20;

class SystemDosNameSpace : public DosNameSpace {
public:
    std::vector<std::string> targets(std::string_view name) const override
    {
        const std::wstring wideName = toWide(name);
        std::vector<wchar_t> buffer(1024);
        DWORD length = 0;
        for (;;) {
            length = QueryDosDeviceW(wideName.c_str(), buffer.data(), DWORD(buffer.size()));
            if (length != 0)
                break;
            // The buffer starts at 1024 characters and doubles after each too-small answer, up to
            // 2^20. Any other error, including a name that is not defined, gives an empty list.
            if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= kLongestList)
                return {};
            buffer.resize(buffer.size() * 2);
        }
        // One NUL-terminated target after another; an empty one ends the list.
        std::vector<std::string> list;
        std::wstring_view rest(buffer.data(), length);
        while (!rest.empty() && rest.front() != L'\0') {
            const std::size_t end = rest.find(L'\0');
            list.push_back(toUtf8(rest.substr(0, end)));
            // Example: "A\0B\0\0" gives "A" and "B"; a last target without its NUL is taken whole.
            rest.remove_prefix(end == std::wstring_view::npos ? rest.size() : end + 1);
        }
        return list;
    }

    bool define(unsigned flags, std::string_view name, std::string_view target) const override
    {
        return DefineDosDeviceW(flags, toWide(name).c_str(), toWide(target).c_str()) != 0;
    }

    bool remove(unsigned flags, std::string_view name, std::string_view target) const override
    {
        // With exact match, only the definition whose target equals target is taken back, wherever
        // it sits among the name's definitions.
        return DefineDosDeviceW(flags | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, toWide(name).c_str(),
                                toWide(target).c_str())
            != 0;
    }
};

} // namespace

const DosNameSpace& systemDosNameSpace()
{
    static const SystemDosNameSpace names;
    return names;
}
