// PortLock: a port is this program's alone while it is open, as flock makes
// it on Linux. Windows refuses a second opening of most ports by itself, but
// not every driver does (some virtual COM drivers, Wine), so a named mutex
// in the session's Local\ namespace is taken before the port is opened and
// held until it is closed. It is named by what the port name leads to
// (\Device\Serial0), so px9tester's COM5 and px9tester9x's COM1 for the
// same device exclude each other.
//
//   portLockName("\Device\Serial0")   "Local\Kestrova.PX9.Port./Device/Serial0"
//   PortLock::take(key)               the lock, or nothing when another
//                                     program holds it (GetLastError says
//                                     why when it could not be asked)
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <windows.h>

std::wstring portLockName(const std::string& key);

class PortLock {
public:
    static std::optional<PortLock> take(const std::string& key);
    PortLock(PortLock&& other) noexcept : mutex_(other.mutex_) { other.mutex_ = nullptr; }
    PortLock& operator=(PortLock&& other) noexcept
    {
        std::swap(mutex_, other.mutex_);
        return *this;
    }
    ~PortLock();

private:
    explicit PortLock(HANDLE mutex) : mutex_(mutex) {}
    HANDLE mutex_;
};
