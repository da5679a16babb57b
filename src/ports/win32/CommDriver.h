// CommDriver: the communications calls a port file makes, behind a small
// interface so that what drivers really do (settings refused or changed,
// short writes, time-out codes, a cancel that never completes, a failing
// close) is tested over a driver of the test's own. Each call reports
// failure as its Win32 counterpart does, with the code in GetLastError.
//
//   open(path, access)                CreateFileW, overlapped, no sharing
//   fileType(handle)                  GetFileType: FILE_TYPE_CHAR, _PIPE, _DISK
//   getState / setState               GetCommState / SetCommState
//   getTimeouts / setTimeouts         GetCommTimeouts / SetCommTimeouts
//   setupComm, purge, clearError      SetupComm, PurgeComm, ClearCommError
//   write(handle, bytes, size, io)    WriteFile on io (whose hEvent is set)
//   wait(event, milliseconds)         WaitForSingleObject
//   cancel(handle, io)                CancelIoEx
//   result(handle, io, count)         GetOverlappedResult without waiting
//   close(handle)                     CloseHandle
#pragma once

#include <string>
#include <windows.h>

class CommDriver {
public:
    virtual ~CommDriver() = default;
    virtual HANDLE open(const std::wstring& path, DWORD access) const = 0;
    virtual DWORD fileType(HANDLE handle) const = 0;
    virtual bool getState(HANDLE handle, DCB& dcb) const = 0;
    virtual bool setState(HANDLE handle, const DCB& dcb) const = 0;
    virtual bool getTimeouts(HANDLE handle, COMMTIMEOUTS& timeouts) const = 0;
    virtual bool setTimeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) const = 0;
    virtual bool setupComm(HANDLE handle, DWORD inBytes, DWORD outBytes) const = 0;
    virtual bool purge(HANDLE handle, DWORD flags) const = 0;
    virtual bool clearError(HANDLE handle, COMSTAT& status) const = 0;
    virtual bool write(HANDLE handle, const void* bytes, DWORD size, OVERLAPPED& io) const = 0;
    virtual DWORD wait(HANDLE event, DWORD milliseconds) const = 0;
    virtual bool cancel(HANDLE handle, OVERLAPPED& io) const = 0;
    virtual bool result(HANDLE handle, OVERLAPPED& io, DWORD& count) const = 0;
    virtual bool close(HANDLE handle) const = 0;
};

// The system's own calls.
const CommDriver& systemCommDriver();
