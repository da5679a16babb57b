/*
 * Forwards each CommDriver call to the matching Win32 communications or file call and keeps no
 * state of its own. systemCommDriver hands out one shared instance, so every caller that uses it
 * goes through the same object.
 */
#include "CommDriver.h"

#include "PulsedWait.h"

namespace {

class SystemCommDriver : public CommDriver {
public:
    HANDLE open(const std::wstring& path, DWORD access) const override
    {
        // Share mode 0 makes any other open of the port fail while this handle is held.
        // FILE_FLAG_OVERLAPPED lets write return at once, with completion read later through wait
        // and result.
        return CreateFileW(path.c_str(), access, 0 /* no sharing */, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                           nullptr);
    }
    DWORD fileType(HANDLE handle) const override { return GetFileType(handle); }
    bool getState(HANDLE handle, DCB& dcb) const override { return GetCommState(handle, &dcb); }
    bool setState(HANDLE handle, const DCB& dcb) const override
    {
        // SetCommState takes a non-const pointer, so the caller's const settings go through a
        // local copy; setTimeouts does the same.
        DCB copy = dcb;
        return SetCommState(handle, &copy);
    }
    bool getTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) const override
    {
        return GetCommTimeouts(handle, &timeouts);
    }
    bool setTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) const override
    {
        COMMTIMEOUTS copy = timeouts;
        return SetCommTimeouts(handle, &copy);
    }
    bool setupComm(HANDLE handle, DWORD inBytes, DWORD outBytes) const override
    {
        return SetupComm(handle, inBytes, outBytes);
    }
    bool purge(HANDLE handle, DWORD flags) const override { return PurgeComm(handle, flags); }
    bool clearError(HANDLE handle, COMSTAT& status) const override
    {
        // Only the COMSTAT reaches the caller; the error bits that ClearCommError reports and
        // clears are dropped.
        DWORD errors = 0;
        return ClearCommError(handle, &errors, &status);
    }
    bool write(HANDLE handle, const void* bytes, DWORD size, OVERLAPPED& io) const override
    {
        return WriteFile(handle, bytes, size, nullptr, &io);
    }
    DWORD wait(HANDLE event, DWORD milliseconds) const override { return waitWithPulse(event, milliseconds); }
    bool cancel(HANDLE handle, OVERLAPPED& io) const override { return CancelIoEx(handle, &io); }
    bool result(HANDLE handle, OVERLAPPED& io, DWORD& count) const override
    {
        return GetOverlappedResult(handle, &io, &count, FALSE);
    }
    bool close(HANDLE handle) const override { return CloseHandle(handle); }
};

} // namespace

const CommDriver& systemCommDriver()
{
    static const SystemCommDriver driver;
    return driver;
}
